#pragma once
// The settings store of the four devices: one SQLite file per device in the
// data root's 数据库/ folder, each with the table "参数设定" whose first row
// holds the device's settings. Loaded once at start-up, saved on request at
// exit. Failures come back as values with a message for the user; nothing
// is thrown.

#include <array>
#include <filesystem>
#include <string>

#include "core/plant_state.h"

namespace gl {

inline constexpr const char* kSettingsTable = "参数设定";

enum class SettingsDevice { Governor, Excitation, Synchronizer, Protection };
inline constexpr int kSettingsDeviceCount = 4;

// "调速装置.db", "励磁装置.db", "同期装置.db", "保护装置.db".
const char* SettingsStoreFileName(SettingsDevice device);
std::filesystem::path SettingsStorePath(const std::filesystem::path& root, SettingsDevice device);

enum class StoreOutcome {
    Loaded,     // the device took the stored row
    Saved,      // the row was written
    Created,    // the store was missing and was made (with factory values on a load, the present ones on a save)
    NoRecord,   // the table holds no row: the device keeps the settings it has (a save adds the row)
    Failed,     // nothing changed in the file; on a load the device is on its factory settings
};

struct DeviceStoreResult {
    SettingsDevice Device = SettingsDevice::Governor;
    StoreOutcome Outcome = StoreOutcome::Failed;
    std::string Message;   // Failed and NoRecord: what happened, naming the file and the column
};

struct SettingsStoreResult {
    std::array<DeviceStoreResult, kSettingsDeviceCount> Devices;  // in store order

    bool Ok() const;               // no device failed
    std::string Message() const;   // the devices' messages, one a line
};

// Sets SystemRatedFrequency to 50, then loads the governor, the excitation
// regulator, the synchronizer and the protection, in this order. A device is
// loaded whole or not at all: a missing table or column, or a value that is
// not of its column's kind, leaves that device on its factory settings and
// the others still load. A missing store is created with the factory
// settings.
SettingsStoreResult LoadAllSettings(Plant& p, const std::filesystem::path& root);

// Saves the four devices in the same order, each in one transaction: a
// device whose store is damaged is left untouched and the others are still
// saved. A missing store is created with the present settings.
SettingsStoreResult SaveAllSettings(const Plant& p, const std::filesystem::path& root);

}  // namespace gl
