/*
 * Follows a saved value through its stages: text to marked UTF-8 bytes, bytes to ciphertext,
 * ciphertext to Base64, and back again. Key and IV come from a password and a salt; the Crypto
 * fixture uses the pair held for a test game, while other checks derive one afresh or compare with
 * Python and openssl. Bad Base64 or ciphertext shows up as CipherError, unusable secrets as
 * std::runtime_error.
 */
#include "persistence/SaveCipher.h"
#include "persistence/PersistenceTestKit.h"

#include <gtest/gtest.h>

namespace {

Bytes bytesOf(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

class Crypto : public ::testing::Test {
  protected:
    // Declared before g, which is built from its path; members are destroyed in reverse order, so
    // the game goes before the folder object.
    kit::TempFolder dir;
    kit::TestGame g{dir.str()};
    const AesCipher& cipher() { return SaveCipher::of(*g.game); }
};

TEST(Utf8Text, StringToBytesPutsTheUtf8MarkFirst) {
    // Empty text gets no mark either, so it stays empty through the whole chain.
    EXPECT_TRUE(Utf8Text::toBytes("").empty());
    EXPECT_EQ(Utf8Text::toBytes("false"), (Bytes{0xEF, 0xBB, 0xBF, 'f', 'a', 'l', 's', 'e'}));
    EXPECT_EQ(Utf8Text::toBytes("カルマ").size(), 3u + 9u);
}

TEST(Utf8Text, BytesToStringDropsTheMarkAndMendsBadSequences) {
    // The first bytes choose the decoding: after FF FE the low byte comes first, after FE FF the
    // high byte, so 30 AB is U+30AB. One expected literal is split before "b" because a hex escape
    // would otherwise swallow that letter as another digit.
    struct Case {
        Bytes in;
        std::string out;
    } cases[] = {
        {{}, ""},
        {{0xEF, 0xBB, 0xBF, 'o', 'k'}, "ok"},
        {{'o', 'k'}, "ok"},                                          // no mark: UTF-8
        {bytesOf("\xE3\x82\xAB\xE3\x83\xAB\xE3\x83\x9E"), "カルマ"}, // UTF-8 without a mark
        {{0xFF, 0xFE, 'h', 0, 'i', 0}, "hi"},                        // UTF-16 little endian
        {{0xFE, 0xFF, 0x30, 0xAB}, "カ"},                            // UTF-16 big endian
        {{0xEF, 0xBB, 0xBF, 'a', 0xFF, 'b'},
         "a\xEF\xBF\xBD"
         "b"},                                // invalid byte -> U+FFFD
        {{'a', 0xE3, 0x82}, "a\xEF\xBF\xBD"}, // cut-off sequence
    };
    for (auto& c : cases)
        EXPECT_EQ(Utf8Text::fromBytes(c.in), c.out);
}

TEST(Base64, IsStrictStandardBase64) {
    EXPECT_EQ(Base64::encode(bytesOf("")), "");
    EXPECT_EQ(Base64::encode(bytesOf("f")), "Zg==");
    EXPECT_EQ(Base64::encode(bytesOf("fo")), "Zm8=");
    EXPECT_EQ(Base64::encode(bytesOf("foo")), "Zm9v");
    // FB FF splits into the six-bit values 62, 63 and 60, which gives '+', '/' and '8': both
    // special characters of the standard alphabet are covered.
    EXPECT_EQ(Base64::encode(Bytes{0xFB, 0xFF}), "+/8=");
    EXPECT_EQ(Base64::decode("+/8="), (Bytes{0xFB, 0xFF}));
    // In turn: padding short or absent, too much padding, a line break, the URL-style '-', padding
    // in front, data after padding, and an inner space.
    for (const char* bad : {"Zg=", "Zg", "Z===", "Zm9v\n", "Zm-v", "=Zm9", "Zg==Zm9v", "Zm9v Zm9v"})
        EXPECT_THROW(Base64::decode(bad), CipherError) << bad;
}

TEST_F(Crypto, CiphertextLengthIsTheNextWholeBlock) {
    // "false" is 8 bytes with its mark: one block, 24 Base64 characters.
    Bytes one = SaveCipher::encrypt(Utf8Text::toBytes("false"), cipher());
    EXPECT_EQ(one.size(), 16u);
    EXPECT_EQ(Base64::encode(one).size(), 24u);
    // 13 ASCII characters are 16 bytes with the mark: a whole block of padding follows.
    Bytes two = SaveCipher::encrypt(Utf8Text::toBytes("thirteen_char"), cipher());
    EXPECT_EQ(two.size(), 32u);
    // 32 bytes make eleven groups of three, the last one short: 11 * 4 = 44 characters.
    EXPECT_EQ(Base64::encode(two).size(), 44u);
    // Nothing in gives nothing out: no block of pure padding is made, and decrypting zero bytes
    // does not raise.
    EXPECT_TRUE(SaveCipher::encrypt(Bytes{}, cipher()).empty());
    EXPECT_TRUE(SaveCipher::decrypt(Bytes{}, cipher()).empty());
}

TEST_F(Crypto, RoundTripsAndIsDeterministic) {
    // The last text is 1003 bytes with its mark, so it fills 63 blocks and exercises the chaining
    // between them.
    for (std::string text : std::vector<std::string>{
             "0", "false", "638725824000000000", "侵略じゃ！ペルカ様のお通りじゃ", std::string(1000, 'x')}) {
        Bytes plain = Utf8Text::toBytes(text);
        Bytes c1 = SaveCipher::encrypt(plain, cipher());
        EXPECT_EQ(c1, SaveCipher::encrypt(plain, cipher())); // fixed IV
        EXPECT_EQ(Utf8Text::fromBytes(SaveCipher::decrypt(c1, cipher())), text);
    }
}

TEST_F(Crypto, DecryptRaisesOnBadLengthAndBadPadding) {
    Bytes c = SaveCipher::encrypt(Utf8Text::toBytes("1000"), cipher());
    // The 7 marked bytes make one 16-byte block; 15 bytes are no whole block.
    Bytes shortened(c.begin(), c.end() - 1);
    EXPECT_THROW(SaveCipher::decrypt(shortened, cipher()), CipherError);
    // A ciphertext made under another password decrypts to garbage with (almost surely) bad padding;
    // try a few to make an accidental valid pad irrelevant.
    int failures = 0;
    // Tries passwords starting with 'A' to 'H'. If the test password itself starts with one of
    // these, that round decrypts properly, and the threshold of 6 leaves room for it and one
    // accidental pad.
    for (int i = 0; i < 8; ++i) {
        std::string other = kit::testPassword();
        other[0] = char('A' + i);
        Bytes foreign = SaveCipher::encrypt(Utf8Text::toBytes("1000"), other, kit::testSaltBytes());
        try {
            SaveCipher::decrypt(foreign, cipher());
        } catch (const CipherError&) {
            ++failures;
        }
    }
    EXPECT_GE(failures, 6);
    // A failed decryption leaves nothing behind for the next one.
    EXPECT_EQ(Utf8Text::fromBytes(SaveCipher::decrypt(c, cipher())), "1000");
}

TEST_F(Crypto, DerivationGivesTheKeyAndItsPrefixAsIvAndIsCached) {
    AesCipher fresh = SaveCipher::deriveKeys(kit::testPassword(), kit::testSaltBytes());
    // Compares over the IV's length only: the IV is the leading part of the key.
    EXPECT_TRUE(std::equal(fresh.iv.begin(), fresh.iv.end(), fresh.key.begin()));
    AesCipher built;
    SaveCipher::buildKeys(built, kit::testPassword(), kit::testSaltBytes());
    EXPECT_EQ(built.key, fresh.key);
    EXPECT_EQ(cipher().key, fresh.key);
    // The cached path and a fresh derivation store the same text.
    Bytes plain = Utf8Text::toBytes("87.5");
    EXPECT_EQ(SaveCipher::encrypt(plain, cipher()), SaveCipher::encrypt(plain, fresh));
}

TEST(SaveSecrets, MissingSecretsAreAClearErrorNotABuiltInKey) {
    kit::TempFolder dir;
    GameSettings none;
    // Building the game without secrets must succeed; the error belongs to the first request for
    // the cipher.
    kit::TestGame g(dir.str(), {}, none);
    EXPECT_THROW(SaveCipher::of(*g.game), std::runtime_error);
    GameSettings badSalt = kit::testSettings();
    badSalt.pref_salt = "not base64!";
    kit::TestGame g2(dir.str() + "/2", {}, badSalt);
    EXPECT_THROW(SaveCipher::of(*g2.game), std::runtime_error);
}

// Independent checks: Python's PBKDF2 and the openssl command line must agree with our cipher on
// the same password and salt.
TEST_F(Crypto, DerivationMatchesPythonHashlib) {
    if (!kit::haveTool("python3")) GTEST_SKIP() << "python3 is not installed";
    // Salt and password travel in files because raw salt bytes could not pass through a shell
    // command line.
    std::string saltFile = dir.file("salt.bin"), pwFile = dir.file("pw.txt");
    Bytes salt = kit::testSaltBytes();
    kit::writeFile(saltFile, std::string(salt.begin(), salt.end()));
    kit::writeFile(pwFile, kit::testPassword());
    // Uses single quotes only, since the command wraps the script in double quotes. It asks for
    // 1000 rounds of HMAC-SHA1 and 32 bytes, the parameters deriveKeys has to match.
    std::string script =
        "import hashlib,sys;pw=open(sys.argv[1],'rb').read();salt=open(sys.argv[2],'rb').read();"
        "print(hashlib.pbkdf2_hmac('sha1',pw,salt,1000,32).hex())";
    std::string out = kit::run("python3 -c \"" + script + "\" '" + pwFile + "' '" + saltFile + "'");
    AesCipher c = SaveCipher::deriveKeys(kit::testPassword(), salt);
    EXPECT_EQ(out, kit::hex(c.key.data(), c.key.size()) + "\n");
}

TEST_F(Crypto, CipherMatchesTheOpensslCommandLine) {
    if (!kit::haveTool("openssl")) GTEST_SKIP() << "openssl is not installed";
    const AesCipher& c = cipher();
    std::string key = kit::hex(c.key.data(), c.key.size()), iv = kit::hex(c.iv.data(), c.iv.size());
    for (std::string text : {"false", "thirteen_char", "スズネ、本気を出す"}) {
        Bytes plain = Utf8Text::toBytes(text);
        std::string in = dir.file("plain.bin"), enc = dir.file("enc.txt");
        kit::writeFile(in, std::string(plain.begin(), plain.end()));
        std::string ours = Base64::encode(SaveCipher::encrypt(plain, cipher()));
        // -K and -iv hand over the raw pair, so openssl derives nothing and writes no salt header;
        // -A keeps the Base64 on one line, as encode does.
        std::string theirs =
            kit::run("openssl enc -aes-256-cbc -K " + key + " -iv " + iv + " -base64 -A -in '" + in + "'");
        EXPECT_EQ(theirs, ours) << text;
        kit::writeFile(enc, ours + "\n");
        std::string back = kit::run("openssl enc -d -aes-256-cbc -K " + key + " -iv " + iv +
                                    " -base64 -A -in '" + enc + "'");
        EXPECT_EQ(back, std::string(plain.begin(), plain.end())) << text;
    }
}

} // namespace
