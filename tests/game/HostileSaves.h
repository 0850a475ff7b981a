// The two biggest hand-made saves of the hostile-save trials, as plain value bytes ready to be
// sealed: the tests load them through the start-up path and tools/hostilesave writes them for
// the timing and memory script.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <string>
#include <vector>

#include "engine/core/Variant.h"
#include "engine/io/ValueCodec.h"
#include "game/core/GameState.h"

namespace miravel::hostile {

// The container written independently of EncryptedFile and without its size limit, as a user
// with the build's password could: "MVEF", version, iterations, salt, nonce, length, AES-256-GCM
// of the bytes with the header as associated data, tag.
inline std::vector<uint8_t> seal_any_size(const std::vector<uint8_t>& plain, const std::string& password,
                                          uint8_t version = 1) {
    const uint32_t iterations = 10000;
    std::vector<uint8_t> out{'M', 'V', 'E', 'F', version};
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(iterations >> (8 * i)));
    out.resize(out.size() + 28);
    RAND_bytes(out.data() + 9, 28);
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(uint64_t(plain.size()) >> (8 * i)));
    unsigned char key[32];
    PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), out.data() + 9, 16,
                      static_cast<int>(iterations), EVP_sha256(), 32, key);
    const size_t head = out.size();
    out.resize(head + plain.size() + 16);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int len = 0;
    EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr);
    EVP_EncryptInit_ex(ctx, nullptr, nullptr, key, out.data() + 25);
    EVP_EncryptUpdate(ctx, nullptr, &len, out.data(), static_cast<int>(head));
    for (size_t done = 0; done < plain.size(); done += static_cast<size_t>(len)) {
        const int step = static_cast<int>(std::min<size_t>(plain.size() - done, 1 << 20));
        EVP_EncryptUpdate(ctx, out.data() + head + done, &len, plain.data() + done, step);
    }
    EVP_EncryptFinal_ex(ctx, out.data() + head + plain.size(), &len);
    EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, 16, out.data() + head + plain.size());
    EVP_CIPHER_CTX_free(ctx);
    return out;
}

// `count` frog records of distinct made-up colours, so that none folds into another.
inline std::vector<uint8_t> many_frogs_save(size_t count) {
    static const char* shapes[] = {"victulus", "doblex", "zebra", "leopard", "smoky", "sparkly", "linea", "zarafa"};
    mv::Array frogs;
    frogs.reserve(count);
    for (size_t i = 0; i < count; ++i)
        frogs.push_back(mv::Dictionary{{"shapes", shapes[i % 8]},
                                       {"col1", "banana"},
                                       {"col2", "tint" + std::to_string(i)},
                                       {"food", mv::Array{true, false, false, false}},
                                       {"name", ""}});
    return mv::encode_value(mv::Variant(mv::Dictionary{{"language", "en"}, {"knownfrogs", std::move(frogs)}}));
}

// A save of about `bytes` bytes that is one long list of nils in the home zone, written byte by
// byte: building it as a value would cost what it is meant to show.
inline std::vector<uint8_t> long_array_save(size_t bytes) {
    auto put_u32 = [](std::vector<uint8_t>& out, uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto put_key = [&](std::vector<uint8_t>& out, const std::string& k) {
        put_u32(out, static_cast<uint32_t>(k.size()));
        out.insert(out.end(), k.begin(), k.end());
    };
    std::vector<uint8_t> out{mv::kValueCodecVersion, 0x09};
    put_u32(out, 2);
    put_key(out, "language");
    out.push_back(0x05);
    put_key(out, "en");
    put_key(out, "homefurniture");
    out.push_back(0x08);
    const size_t n = bytes > out.size() + 4 ? bytes - out.size() - 4 : 1;
    put_u32(out, static_cast<uint32_t>(n));
    out.resize(out.size() + n, 0x00);
    return out;
}

// A late game's state: 5000 objects over the three zones, 200 frogs, 300 story flags.
inline void fill_late_game(GameState& gs) {
    const char* types[] = {"pond3", "berrybush2", "reeds", "bench", "woodfloor", "stonewall"};
    Array* zones[] = {&gs.homeobj, &gs.billabongobj, &gs.mangroveobj};
    for (int i = 0; i < 5000; ++i) {
        Dictionary objdata{{"state", "placed"}, {"flip", i % 2 == 0}, {"watered", true}, {"harvesttimer", i % 9},
                           {"ripetime", 8}, {"singleprod", 0}, {"data", Dictionary{}}};
        Array& zone = *zones[i % 3];
        zone.push_back(Dictionary{{"type", types[i % 6]},
                                  {"position", mv::Vector2(i * 6.0, i * 2.1)},
                                  {"ID", std::string(i % 3 == 0 ? "H" : "W").append(std::to_string(zone.size()))},
                                  {"objdata", objdata}});
    }
    const char* shapes[] = {"victulus", "doblex", "zebra", "leopard", "smoky", "sparkly", "linea", "zarafa"};
    const char* colours[] = {"banana", "peach", "aqua", "pink", "kiwi", "silver", "cookie", "blush"};
    for (int i = 0; i < 200; ++i)
        gs.knownfrogs.push_back(make_frog(shapes[i % 8], colours[(i / 8) % 8], colours[(i / 64) % 8],
                                          {true, true, false, true}, "frog" + std::to_string(i)));
    for (int i = 0; i < 300; ++i) gs.events.push_back("storyflag" + std::to_string(i));
}

}  // namespace miravel::hostile
