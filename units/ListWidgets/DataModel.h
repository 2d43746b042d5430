// The list model of the media player: a data source holds an ordered list of
// data items, a current item and a cursor. Static lists chain their items
// through Next from First, dynamic lists grow and shrink through Insert and
// Remove, external lists produce the item at an index on demand (its UID is
// the index). Every change notifies the data source's object observers.
#pragma once

#include "runtime/ewobject.h"
#include "runtime/ewstring.h"
#include "units/Core/Group.h"
#include "units/Resources/Bitmap.h"

namespace ListWidgets {

class DataSource;

class DataItem : public XObject {
  EW_CLASS()
 public:
  DataItem(XObject* link, XHandle argument);

  virtual void Select();
  virtual void Release() {}
  void Acquire() {}
  bool IsEnabled() { return true; }
  // In an external list two objects with one UID are the same entry.
  bool IsSameAsItem(DataItem* other);
  bool IsSelected();

  // The explicit group, else the data source that made the item.
  DataSource* OnGetgroup();
  void OnSetgroup(DataSource* value);
  // An external list's neighbours are asked of the list and kept.
  DataItem* OnGetPrev();
  DataItem* OnGetNext();
  void OnSetPrev(DataItem* value) { Prev = value; }
  void OnSetNext(DataItem* value) { Next = value; }

  int32_t OnGetUID() const { return UID; }
  void OnSetUID(int32_t value) { UID = value; }
  Resources::Bitmap* OnGetBitmap() const { return Bitmap; }
  void OnSetBitmap(Resources::Bitmap* value) { Bitmap = value; }
  XClass OnGetMenuClass() const { return MenuClass; }
  void OnSetMenuClass(XClass value) { MenuClass = value; }
  XClass OnGetInfoClass() const { return InfoClass; }
  void OnSetInfoClass(XClass value) { InfoClass = value; }
  XClass OnGetDataSourceClass() const { return DataSourceClass; }
  void OnSetDataSourceClass(XClass value) { DataSourceClass = value; }
  XString OnGetCaption() const { return Caption; }
  void OnSetCaption(XString value) { Caption = value; }
  XString OnGetValue() const { return Value; }
  void OnSetValue(XString value) { Value = value; }
  int32_t OnGetSubUID() const { return SubUID; }
  void OnSetSubUID(int32_t value) { SubUID = value; }

  int32_t UID = 0;
  Ew::Ref<Resources::Bitmap> Bitmap;
  XClass MenuClass = nullptr;
  XClass InfoClass = nullptr;
  XClass DataSourceClass = nullptr;
  Ew::Ref<DataSource> group;
  Ew::Ref<DataItem> Prev;
  Ew::Ref<DataItem> Next;
  Ew::String Caption;
  Ew::String Value;
  int32_t SubUID = 0;
  // The data source that made the item (DataSource::Make), its group while
  // none is set.
  Ew::Ref<DataSource> Creator;
};

class DataSource : public XObject {
  EW_CLASS()
 public:
  enum : uint16_t { Static = 0, Dynamic = 1, External = 2 };
  // Cursor origins of MoveCursor.
  enum : uint16_t { FromStart = 0, FromCursor = 1, FromEnd = 2 };

  DataSource(XObject* link, XHandle argument) : XObject(link, argument) {}

  virtual void Insert(DataItem* item, DataItem* before, DataItem* after);
  virtual void Remove(DataItem* item);
  virtual void OnSetChanged(bool value);
  virtual bool ItemIsVisible(DataItem*) { return true; }
  virtual void OnSetCurrent(DataItem* item);
  virtual DataItem* OnGetCurrent();
  virtual int32_t OnGetCount();
  virtual DataItem* GetItemAtAbsolute(int32_t index);

  bool OnGetChanged() const { return false; }
  uint16_t OnGetType() const { return Type; }
  void OnSetType(uint16_t value) { Type = value; }
  DataItem* OnGetParent() const { return Parent; }
  void OnSetParent(DataItem* value) { Parent = value; }
  Core::Group* OnGetRoot() const { return Root; }
  void OnSetRoot(Core::Group* value) { Root = value; }
  DataItem* OnGetEmptyItem() const { return EmptyItem; }
  void OnSetEmptyItem(DataItem* value) { EmptyItem = value; }
  void OnSetCount(int32_t value) { Count = value; }
  DataItem* OnGetFirst();
  void OnSetFirst(DataItem* item);
  DataItem* OnGetLast();
  void OnSetLast(DataItem* item);
  int32_t OnGetCursor();
  void OnSetCursor(int32_t value);

  void BuildList();
  void Notify();
  void Invalidate();
  DataItem* GetNext(DataItem* item);
  DataItem* GetPrev(DataItem* item);
  int32_t GetIndexOf(DataItem* item);
  int32_t GetIndexOfVisible(DataItem* item);
  DataItem* GetItemByUID(int32_t uid);
  // Returns the requested move, not the wrapped one.
  int32_t MoveCursor(int32_t offset, uint16_t origin);
  DataItem* GetItemAtRelative(int32_t offset);
  // Hands the library's QA output the captions from the outermost list down
  // to the item under the cursor, " *" behind a selected file.
  void PrintCursor();
  XString CursorPath();

  // A new item of `itemClass` made by this list (its group until one is
  // set); null when the class is no data item.
  DataItem* Make(XClass itemClass);

  bool Changed = false;
  uint16_t Type = Static;
  Ew::Ref<DataItem> Parent;
  Ew::Ref<Core::Group> Root;
  Ew::Ref<DataItem> First;
  Ew::Ref<DataItem> Last;
  Ew::Ref<DataItem> Current;
  int32_t Cursor = -1;
  int32_t Count = -1;
  Ew::Ref<DataItem> EmptyItem;
};

}  // namespace ListWidgets
