// Sha256: the digests of the standard test messages.
#include "tests/support/Sha256.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

TEST(Sha256Test, DigestsOfTheStandardMessages) {
    struct Case {
        std::string message;
        const char* digest;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // 56 bytes: the length no longer fits the first block.
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Sha256Hex(c.message.data(), c.message.size()), c.digest) << c.message.size();

    // Fed in pieces that straddle block boundaries, the digest is the same.
    Sha256 pieces;
    const std::string message(1000000, 'a');
    for (std::size_t at = 0; at < message.size(); at += 777) {
        pieces.Update(message.data() + at, std::min<std::size_t>(777, message.size() - at));
    }
    EXPECT_EQ(pieces.HexDigest(), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}
