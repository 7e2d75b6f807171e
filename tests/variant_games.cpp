/*
 * Turns a table of game settings into key scripts, test names and expected digests for a
 * parameterised test. Each row's mode, power frame, hit count and rhythm go through key_script to
 * become the timed input of one whole game, and through name_of to become its label; the digest is
 * only carried along for the caller to compare with the trace. The digests belong to the exact
 * scripts written here, so a change in key timing can invalidate the whole table. Nothing here
 * changes after start-up, so calls may come in any order.
 */
#include "variant_games.hpp"

#include <sstream>

namespace variant_games {

// Return on the title (after a Space that switches to the keypad mode), the
// power fixed at `power_frame` and the gauge left in the next frame; the hits
// from the charge screen's second frame on, then Return, which launches;
// long after the ball has stopped, Return for the score and ESC.
std::string key_script(const Variant& v) {
    // Each line is a flip number, an event kind and a key, written in rising flip order. For
    // {keypad, 13, 3, 5} the hits go down at 16, 21 and 26, Return goes down at 31, and the last
    // two keys come at 931.
    std::ostringstream s;
    // Shares flip 0 with the Return below, so only its place in the script puts the mode switch
    // ahead of leaving the title.
    if (v.mode == Mode::keypad) s << "0 char 32\n";
    s << "0 char 13\n";
    // Both Spaces carry the same flip number: the first fixes the power, the second is for the
    // frame after it.
    s << v.power_frame << " char 32\n" << v.power_frame << " char 32\n";
    // With the power fixed at frame n and the gauge left at n + 1, the charge screen's second
    // frame is n + 3.
    int flip = v.power_frame + 3;
    // The step also runs after the last hit, so the launching Return comes one full interval
    // later; with no hits it would fall on power_frame + 3.
    for (int i = 0; i < v.hits; ++i, flip += v.every) {
        // Keypad hits alternate, starting with kp1: 25 hits give 13 of kp1 and 12 of kp2.
        const char* key = v.mode == Mode::space ? "space" : i % 2 == 0 ? "kp1" : "kp2";
        // A key is held for one flip. With the table's shortest rhythm of 2, a hit at 5 is
        // released at 6 and the next press comes at 7, so a repeated Space is up before it goes
        // down again.
        s << flip << " down " << key << "\n" << flip + 1 << " up " << key << "\n";
    }
    s << flip << " down return\n" << flip + 1 << " up return\n";
    // Counted from the launch, not from the start, so the wait stays 900 flips however long the
    // charging took. The latest launch in the table, 760 + 3 + 25 * 2 = 813, puts these keys at
    // 1713.
    s << flip + 900 << " char 13\n" << flip + 900 << " char 27\n";
    return s.str();
}

// Builds names such as KeypadPower13Hits3Every5. GoogleTest takes these as parameter names, which
// must be unique and free of punctuation, so no separators are used and two rows may not differ in
// their digest alone.
std::string name_of(const Variant& v) {
    std::ostringstream name;
    name << (v.mode == Mode::space ? "Space" : "Keypad") << "Power" << v.power_frame << "Hits" << v.hits << "Every"
         << v.every;
    return name.str();
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in Variant's own namespace;
// otherwise a failure would print the struct's raw bytes.
void PrintTo(const Variant& v, std::ostream* out) { *out << name_of(v); }

namespace {

// One row a line: the mode, the power frame, the hits, their rhythm, the digest.
// clang-format off
const Variant kVariants[] = {
    {Mode::space, 2, 1, 2, 0xb974f4ececed0e77},
    {Mode::space, 2, 1, 5, 0xf354921ba2d30e8b},
    {Mode::space, 2, 2, 2, 0x3a5d1d3388846b18},
    {Mode::space, 2, 3, 5, 0x46ed2a35b2faa8bd},
    {Mode::space, 2, 8, 5, 0x8c3ed048f73337b8},
    {Mode::space, 2, 25, 2, 0x3bfbdae97f0d0077},
    {Mode::space, 3, 1, 2, 0x98d239e67de90ea3},
    {Mode::space, 3, 1, 5, 0x720927a754e0d9d3},
    {Mode::space, 3, 2, 2, 0x04e036527c9b2ced},
    {Mode::space, 3, 3, 5, 0xf00d988f425b59d5},
    {Mode::space, 3, 8, 5, 0x3a4630f143671320},
    {Mode::space, 3, 25, 2, 0x0ad9c6baab682ec2},
    {Mode::space, 4, 1, 2, 0x8958fd386e87f7a2},
    {Mode::space, 4, 1, 5, 0xf6bfa17eb0b9fadc},
    {Mode::space, 4, 2, 2, 0x37670bee7409cf2d},
    {Mode::space, 4, 3, 5, 0xb70028c9a332d43e},
    {Mode::space, 4, 8, 5, 0x140210fc59fe907d},
    {Mode::space, 4, 25, 2, 0x237e030043ae2a9b},
    {Mode::space, 5, 1, 2, 0xbac036e6a7d84089},
    {Mode::space, 5, 1, 5, 0x367e8c0d753fb259},
    {Mode::space, 5, 2, 2, 0xa6bbee53602cd844},
    {Mode::space, 5, 3, 5, 0x6e9926913f516b4c},
    {Mode::space, 5, 8, 5, 0x2e550b24bea33020},
    {Mode::space, 5, 25, 2, 0x1c96a4aa47d4cb5d},
    {Mode::space, 13, 1, 2, 0x9a8cb03da7f0bd09},
    {Mode::space, 13, 1, 5, 0x9d7fe2e423944245},
    {Mode::space, 13, 2, 2, 0x6312bcc23d4b9384},
    {Mode::space, 13, 3, 5, 0x1f297822172e8204},
    {Mode::space, 13, 8, 5, 0xb66827521b5ab000},
    {Mode::space, 13, 25, 2, 0xde4aebc95bc00d18},
    {Mode::space, 99, 1, 2, 0xf1008ab154aa4985},
    {Mode::space, 99, 1, 5, 0x72fe36031ec35619},
    {Mode::space, 99, 2, 2, 0x9d9bbecdb0c54243},
    {Mode::space, 99, 3, 5, 0x23bdcf0d7c59e7f3},
    {Mode::space, 99, 8, 5, 0x553231692837f0aa},
    {Mode::space, 99, 25, 2, 0x37b4ab90bb0a4560},
    {Mode::space, 400, 1, 2, 0xa881f7923a5ab356},
    {Mode::space, 400, 1, 5, 0xcad792daa8072fb4},
    {Mode::space, 400, 2, 2, 0x6e4909d9a02b0809},
    {Mode::space, 400, 3, 5, 0x8dda85258dfbf2d4},
    {Mode::space, 400, 8, 5, 0x13fd8fbb99742c03},
    {Mode::space, 400, 25, 2, 0x2b6e4eeb6054bc34},
    {Mode::space, 760, 1, 2, 0x6e7404f15c26445b},
    {Mode::space, 760, 1, 5, 0x6d043630b2bd2b21},
    {Mode::space, 760, 2, 2, 0xb8d568876c4ff25d},
    {Mode::space, 760, 3, 5, 0x75d95c0f3427d3f9},
    {Mode::space, 760, 8, 5, 0xd82047732b0c42a3},
    {Mode::space, 760, 25, 2, 0x1937e9f341d84ae2},
    {Mode::keypad, 2, 1, 2, 0x6036841cdf7d48f3},
    {Mode::keypad, 2, 1, 5, 0x793ea2fff1cf08e8},
    {Mode::keypad, 2, 2, 2, 0xc2eaba46094c2c89},
    {Mode::keypad, 2, 3, 5, 0xc5cfe45fbcaeb3c4},
    {Mode::keypad, 2, 8, 5, 0xaa864b1054343251},
    {Mode::keypad, 2, 25, 2, 0xc0559c087df6e783},
    {Mode::keypad, 3, 1, 2, 0xcf0ca723cab8432d},
    {Mode::keypad, 3, 1, 5, 0x64519df67e6fe568},
    {Mode::keypad, 3, 2, 2, 0x089319013afc38e1},
    {Mode::keypad, 3, 3, 5, 0x21af1aaedafec68a},
    {Mode::keypad, 3, 8, 5, 0xf2e61fdf286474df},
    {Mode::keypad, 3, 25, 2, 0xe931430a85593c77},
    {Mode::keypad, 4, 1, 2, 0x8e2302a5862e34c7},
    {Mode::keypad, 4, 1, 5, 0x0c05ff59eb349b3c},
    {Mode::keypad, 4, 2, 2, 0x718c4d5443df20a5},
    {Mode::keypad, 4, 3, 5, 0xe17e529c6f87bbfc},
    {Mode::keypad, 4, 8, 5, 0x6e511322c829445a},
    {Mode::keypad, 4, 25, 2, 0x81a0a979d50bc9c2},
    {Mode::keypad, 5, 1, 2, 0x01d1e816aa93ba8b},
    {Mode::keypad, 5, 1, 5, 0xa1989306d59fddd4},
    {Mode::keypad, 5, 2, 2, 0x5bd2f68bf79acad4},
    {Mode::keypad, 5, 3, 5, 0x5d07abf17077f546},
    {Mode::keypad, 5, 8, 5, 0xc38bba61b887a97c},
    {Mode::keypad, 5, 25, 2, 0xc73289d4758de162},
    {Mode::keypad, 13, 1, 2, 0xeea37e17592cdbbe},
    {Mode::keypad, 13, 1, 5, 0x529cca535e34c4c8},
    {Mode::keypad, 13, 2, 2, 0xda83cf34561fd10b},
    {Mode::keypad, 13, 3, 5, 0xcd0e3e09190d5b45},
    {Mode::keypad, 13, 8, 5, 0xe6071e7e2c8e7ed9},
    {Mode::keypad, 13, 25, 2, 0xd26f0955c94e33a9},
    {Mode::keypad, 99, 1, 2, 0xce91e6531cc5867d},
    {Mode::keypad, 99, 1, 5, 0x589853a1a40ccd02},
    {Mode::keypad, 99, 2, 2, 0xa6cfae4c134ac256},
    {Mode::keypad, 99, 3, 5, 0x246d7dcf32c1fd14},
    {Mode::keypad, 99, 8, 5, 0xc2232a598e400e5e},
    {Mode::keypad, 99, 25, 2, 0x20b823b3fc32d2d4},
    {Mode::keypad, 400, 1, 2, 0x5218c1a5c60bf76d},
    {Mode::keypad, 400, 1, 5, 0xb70572ad6e293eb2},
    {Mode::keypad, 400, 2, 2, 0x41ce64fd8dad2857},
    {Mode::keypad, 400, 3, 5, 0xad2a1243cd6e4aaa},
    {Mode::keypad, 400, 8, 5, 0xe10282cd6e34d824},
    {Mode::keypad, 400, 25, 2, 0xa67e03900e14eda4},
    {Mode::keypad, 760, 1, 2, 0xc947697e9fcfe7f7},
    {Mode::keypad, 760, 1, 5, 0x2649bc0893b362aa},
    {Mode::keypad, 760, 2, 2, 0xed46485598d37e5f},
    {Mode::keypad, 760, 3, 5, 0x3e69503b3a45d93c},
    {Mode::keypad, 760, 8, 5, 0x0f9017bc1e2cda95},
    {Mode::keypad, 760, 25, 2, 0x53c25509a5375606},
};
// clang-format on

}  // namespace

// A view of the static table, valid for the whole run; its length follows the array, so a new row
// needs no count changed.
std::span<const Variant> variants() { return kVariants; }

}  // namespace variant_games
