#pragma once

#include "orvenna/base/ProtobufService.h"

namespace App {

// Save files bound to this device: each holds the data sealed by the crypto service's device
// cipher, so only the device that wrote it can read it back.
class ProtobufLoader : public Orvenna::Protobuf::IProtobufLoader {
public:
    // nullopt when the file is missing, unreadable or reads short; an empty array when it does
    // not decipher on this device (another device's file, a damaged one).
    Engine::Task<std::optional<std::vector<std::uint8_t>>> LoadAsync(std::string path) override;
    // Writes the sealed data to a file beside `path`, flushes it to the disk and puts it in
    // place of the old file in one step: a failed save leaves the old file as it was. False for
    // empty data, a missing device key mask or any I/O failure. Creates missing folders.
    Engine::Task<bool> SaveAsync(std::string path, std::vector<std::uint8_t> data) override;
};

}  // namespace App
