// A GameFixture that writes save files by hand, as an older or damaged build might have.
#pragma once

#include <filesystem>

#include "engine/io/EncryptedFile.h"
#include "engine/io/ValueCodec.h"
#include "tests/game/GameFixture.h"

namespace miravel::test {

class SaveFileFixture : public GameFixture {
protected:
    std::string path() { return gamestate().save_file_path(); }
    // Seals raw value bytes with the build's save password (or another).
    void write_bytes(const std::vector<uint8_t>& bytes, const std::string& password = MIRAVEL_SAVE_PASSWORD) {
        std::filesystem::create_directories(std::filesystem::path(path()).parent_path());
        ASSERT_TRUE(mv::EncryptedFile::write(path(), bytes, password, false));
    }
    void write_raw(const Variant& v) { write_bytes(mv::encode_value(v)); }
    Dictionary minimal_save() { return Dictionary{{"language", "fr"}}; }
};

}  // namespace miravel::test
