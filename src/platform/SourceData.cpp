// SourceData.cpp - the build's paths and version, compiled into this one
// file so that no other file's compile depends on where the tree lies.
#include "platform/SourceData.h"

const char* kyv::SourceDataFolder() { return KYV_SOURCE_DATA_DIR; }

const char* kyv::BuiltDataFolder() { return KYV_BUILT_DATA_DIR; }

const char* kyv::VersionText() { return KYV_VERSION_TEXT; }
