// The simulated set's programme guide from an XMLTV listing: the repository's
// own (data/listing.xml), or one that TV_GUIDE_FILE names, such as a listing
// a guide grabber wrote. Loading replaces the guide of the recording
// database (db_records.h).
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

const char* DBSIM_DefaultGuidePath(void);
// Reads the listing (null: the default one) and replaces the guide by its
// programmes, shown in the set's local time whatever its zone is now or
// later. 0 on success; otherwise the old guide stays and `error` says why.
int DBSIM_LoadGuide(const char* path, char* error, size_t error_size);
// The number of programmes the last successful load kept and left out.
int32_t DBSIM_GuideProgrammes(void);
int32_t DBSIM_GuideSkipped(void);

#ifdef __cplusplus
}
#endif
