// The file-format settings and their mirror in the legacy preference record: installed before the
// preferences are read, so that the settings start as the last run left them and the record keeps
// what this run changed.
#pragma once

class LegacyPreferenceFileRecord;

void PublishFileFormatSettings(const LegacyPreferenceFileRecord& record);
void CollectFileFormatSettings(LegacyPreferenceFileRecord& record);
void InstallFileFormatPreferenceMirror();
