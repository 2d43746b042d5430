// The caption and value rows of the system-information screen, ten at a time.
#pragma once

#include "units/Forms/Accessories.h"
#include "units/ListForm/ListClass.h"

namespace ListForm {

class SystemInfoCourier : public ListCourier {
  EW_CLASS()
 public:
  SystemInfoCourier(XObject* link, XHandle argument) : ListCourier(link, argument) {}

  Ew::String Value;
  int32_t Type = 1;  // 0 a heading or blank row, 1 a value row
  // Ends with ": " when the row has a value.
  Ew::String Caption;
};

// What the list asks of the table that owns the rows: Initialize builds the
// rows once, Refresh reloads their values; the list only shows the couriers.
class SystemInfoRecord : public XObject {
  EW_CLASS()
 public:
  SystemInfoRecord(XObject* link, XHandle argument) : XObject(link, argument) {}

  virtual void Initialize() {}
  virtual void Refresh() {}
  virtual int32_t OnGetCount() { return 0; }
  virtual SystemInfoCourier* GetRow(int32_t) { return nullptr; }
};

// The rows of the device interface's system-information pages. The pages
// read the set once per Refresh; the couriers only carry their texts.
class DeviceInfoRecord : public SystemInfoRecord {
  EW_CLASS()
 public:
  DeviceInfoRecord(XObject* link, XHandle argument) : SystemInfoRecord(link, argument) {}

  void Initialize() override;
  void Refresh() override;
  int32_t OnGetCount() override;
  SystemInfoCourier* GetRow(int32_t row) override;

  Ew::RefList<SystemInfoCourier> Rows;
};

class SystemInfoItem : public ListItem {
  EW_CLASS()
 public:
  SystemInfoItem(XObject* link, XHandle argument);

  // The OK key is taken and does nothing.
  XObject* HandleEvent(Core::Event* event) override;
  XObject* SetData(XObject* data) override;
  // Splits the shown text at its first ": " into caption and value.
  XObject* GetData(XObject* data) override;
};

class SystemInfoList : public ListClass {
  EW_CLASS()
 public:
  SystemInfoList(XObject* link, XHandle argument);

  void Refresh() override;
  // Has the record rebuild its rows and gives their count.
  int32_t GetItemsNum(Primitives::KeyRoutingParameter* parameter) override;

  void OnSetRecord(SystemInfoRecord* value) { Record = value; }
  SystemInfoRecord* OnGetRecord() const { return Record; }

  Forms::ImageIndicator UpIndicator{this, 0};
  Forms::ImageIndicator DownIndicator{this, 0};
  // The rows shown; the device interface's pages until an owner sets another.
  Ew::Ref<SystemInfoRecord> Record;
};

}  // namespace ListForm
