// Fixed texts of the foundation, each spelled once. Where texts are matched by
// prefix or substring, no text here is a prefix or substring of another of the
// same role.
#pragma once

namespace vexnor::texts {

// ---- Charsets --------------------------------------------------------------
// The default charset (also the Base64 codec's fixed charset) and the output
// charset are both UTF-8, written without a byte-order mark.
inline constexpr char16_t kCharsetUtf8[] = u"UTF-8";
inline constexpr char16_t kCharsetUtf16Be[] = u"UTF-16BE";
inline constexpr char16_t kCharsetUtf16Le[] = u"UTF-16LE";
inline constexpr const char16_t* kDefaultCharset = kCharsetUtf8;
inline constexpr const char16_t* kOutputCharset = kCharsetUtf8;

// ---- Text, number and list helpers -----------------------------------------
// A colour or group text that is deliberately left unset.
inline constexpr char16_t kUnsetMarker[] = u"none";
// List parameters: "key=value" entries, each followed by the entry separator.
// Neither may occur in keys; '|' keeps lists clear of property (';') and
// definition-line (',') separators.
inline constexpr char16_t kListEntrySeparator[] = u"|";
inline constexpr char16_t kListKeySeparator[] = u"=";
// The value part of a text that has no '=' (an empty label shows nothing).
inline constexpr char16_t kDefaultValueText[] = u"";
inline constexpr char16_t kRepeatSeparator[] = u",";
// Time signature used when a fraction text does not read.
inline constexpr char16_t kDefaultFraction[] = u"4/4";
// Display names of entry-list names: "name=shown name" lines.
inline constexpr char16_t kAliasTable[] =
    u"user=User\n"
    u"pass=Password\n"
    u"mail=E-mail\n"
    u"title=Title\n"
    u"file=File\n";
// Symbol alphabets for the digits 1 to 9 of numbered notation, indexed by
// kind + 3 (kinds -3 to 3). Kind 0 uses the music font's time-signature
// digits; the others use Unicode digit forms that text fonts carry.
inline constexpr const char16_t* kSymbolAlphabets[7] = {
    u"\u2776\u2777\u2778\u2779\u277A\u277B\u277C\u277D\u277E",  // -3: dingbat negative circled
    u"\u2474\u2475\u2476\u2477\u2478\u2479\u247A\u247B\u247C",  // -2: parenthesized
    u"\u2081\u2082\u2083\u2084\u2085\u2086\u2087\u2088\u2089",  // -1: subscript
    u"\uE081\uE082\uE083\uE084\uE085\uE086\uE087\uE088\uE089",  //  0: time-signature digits
    u"\u00B9\u00B2\u00B3\u2074\u2075\u2076\u2077\u2078\u2079",  //  1: superscript
    u"\u2460\u2461\u2462\u2463\u2464\u2465\u2466\u2467\u2468",  //  2: circled
    u"\u2780\u2781\u2782\u2783\u2784\u2785\u2786\u2787\u2788",  //  3: sans-serif circled
};
// Shown for a name that is not a digit of an alphabet: the time-signature 0.
inline constexpr char16_t kDefaultSymbol[] = u"\uE080";
// An event without text (the blank text, spelled as in attribute text) is
// written into row text as its replacement, which reads back as the blank text.
inline constexpr char16_t kPlaceholderToken[] = u" ";
inline constexpr char16_t kPlaceholderReplacement[] = u"/";


// ---- Attribute text and time-based ids -------------------------------------


// ---- Text files ------------------------------------------------------------


// ---- Base64 codec ----------------------------------------------------------


// ---- Application state and settings ----------------------------------------


}  // namespace vexnor::texts
