// A parser of outside input under fuzzing: what to set up once, and the
// rules that must hold for any bytes. The libFuzzer programs and the corpus
// replay of the ordinary tests run the same checks.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

namespace fuzz {

struct Target {
  const char* name;  // also the name of its corpus folder
  // Once per process, before the first input; may be called again.
  void (*prepare)();
  // Runs the parser on the bytes; "" when every rule held, else the first
  // broken one.
  std::string (*check)(const uint8_t* data, size_t size);
};

extern const Target kEventRecordTarget;
extern const Target kEventObjectsTarget;
extern const Target kServiceCommandsTarget;
extern const Target kConsoleLinesTarget;
extern const Target kHostLinkKeysTarget;
extern const Target kFactoryCommandTarget;
extern const Target kFactoryMacTextTarget;
extern const Target kFactoryWlanFileTarget;
extern const Target kFileReaderTarget;
extern const Target kXmltvListingTarget;
extern const Target kMediaServersTarget;
extern const Target kMediaFieldsTarget;

// A scratch set root for the targets that touch the set's files, removed
// when the process ends.
void UseScratchSetRoot();

}  // namespace fuzz
