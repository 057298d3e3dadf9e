// Fixed texts of the foundation, each spelled once. Where texts are matched by
// prefix or substring, no text here is a prefix or substring of another of the
// same role.
#pragma once

namespace vexnor::texts {

// ---- Texts shared by many roles --------------------------------------------
// The blank text: the text before each attribute name in attribute text, and
// the main-part text of an event without text.
inline constexpr char16_t kBlankText[] = u" ";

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
inline constexpr const char16_t* kPlaceholderToken = kBlankText;
inline constexpr char16_t kPlaceholderReplacement[] = u"/";

// ---- Attribute text and time-based ids -------------------------------------
// The program's own version number: the document loader compares a document's
// version with it, and its level (x 10 in float, truncated: 16) selects how
// encoded attribute values are stored.
inline constexpr char16_t kProgramVersion[] = u"1.6";

// Attribute text: the blank text, the name, kAttributeEqualsQuote, the value and
// kAttributeQuote.
inline constexpr char16_t kAttributeEqualsQuote[] = u"=\"";
inline constexpr char16_t kAttributeQuote[] = u"\"";

// Attribute modes: a writer passes one per attribute and its reader the same.
// Only the encoded mode stores the value in a Base64 form.
inline constexpr char16_t kAttributeModeEncoded[] = u"encoded";
inline constexpr char16_t kAttributeModePlain[] = u"plain";

// Kind texts of time-based ids (the id's last two digits give the kind code).
inline constexpr char16_t kIdKindRow[] = u"row";            // 11: rows (row list, importer)
inline constexpr char16_t kIdKindSecond[] = u"k12";         // 12
inline constexpr char16_t kIdKindThird[] = u"k22";          // 22
inline constexpr char16_t kIdKindFourth[] = u"k32";         // 32
inline constexpr char16_t kIdKindFifth[] = u"k42";          // 42
inline constexpr char16_t kIdKindDocument[] = u"document";  // 13: the document id

// ---- Text files ------------------------------------------------------------
// Marks the temporary file that a whole-file write or copy fills beside its
// target before renaming it over the target.
inline constexpr char16_t kTemporaryFileMarker[] = u"~part-";

// Moving a listed file aside: the copy goes from the documents folder to the
// backup folder of the user data folder, so these must spell those folders' names.
inline constexpr char16_t kRelocationText[] = u"/documents/";
inline constexpr char16_t kRelocationReplacement[] = u"/backup/";

// The folder listing. A listed file's name holds the listed extension, which
// also ends the engine's autosave file names; files being written (the
// temporary marker) are left out. Each entry is name, time and full path, the
// fields split by a tab and the entry ended by a line feed: neither can occur
// in the time text, and names or paths holding either are not listed.
inline constexpr char16_t kListedExtension[] = u".vxa";
inline constexpr const char16_t* kListingExcludedText = kTemporaryFileMarker;
inline constexpr char16_t kListingFieldSeparator[] = u"\t";
inline constexpr char16_t kListingEntryTerminator[] = u"\n";
// strftime pattern of the entry's last-modification time, in local time.
inline constexpr char kListingTimePattern[] = "%Y-%m-%d %H:%M";

// The program that opens a folder or file in the desktop's own application;
// it takes the folder or file as its one argument.
inline constexpr char16_t kOpenCommand[] = u"xdg-open";

// ---- Base64 codec ----------------------------------------------------------
// A marked value is this marker followed by URL-safe Base64. Ordinary values do
// not begin with it (a value that does and holds no special text is stored as
// it is and would read back as marked).
inline constexpr char16_t kCodecMarker[] = u"~b:";
// Written for each '=' of the padding-substituted form: neither a Base64
// character nor '=', and safe inside an XML attribute value.
inline constexpr char16_t kCodecPaddingSubstitute[] = u"*";

// The eight special texts: a text holding any of them is stored marked.
// These are the one spelling of each role; the model and the readers of those
// formats use the same constants.

// Fields of one definition or settings line.
inline constexpr char16_t kFieldSeparator[] = u",";
// Items of a key=value property text.
inline constexpr char16_t kPropertyItemSeparator[] = u";";
// A property value starting with it is a number that adds to the current value.
inline constexpr char16_t kRelativeNumberMark = u'+';
// The two characters an XML attribute value must not hold.
inline constexpr char16_t kXmlQuote[] = u"\"";
inline constexpr char16_t kXmlLessThan[] = u"<";
// Split an event's first and its second sub-text into lines.
inline constexpr char16_t kFirstSubTextLineSeparator[] = u"|";
inline constexpr char16_t kSecondSubTextLineSeparator[] = u"\n";
// Replaced by the text-notation importer in its input.
inline constexpr char16_t kNotationOpenText[] = u"{";
inline constexpr char16_t kNotationCloseText[] = u"}";
inline constexpr const char16_t* kCodecSpecialTexts[] = {
    kFieldSeparator,   kPropertyItemSeparator,     kXmlQuote,
    kXmlLessThan,      kFirstSubTextLineSeparator, kSecondSubTextLineSeparator,
    kNotationOpenText, kNotationCloseText};

// ---- Application state and settings ----------------------------------------
// Start-up settings file in the user data folder: "key=value" lines in this
// order. Keys are compared exactly, so none needs to avoid being a prefix of
// another.
inline constexpr char16_t kSettingsFileName[] = u"startup-settings.txt";
inline constexpr char16_t kSettingsKeyUserDpi[] = u"userDpi";
inline constexpr char16_t kSettingsKeyStoredText[] = u"storedText";
inline constexpr char16_t kSettingsKeyAlpha[] = u"alpha";
inline constexpr char16_t kSettingsKeyInt1[] = u"settingsInt1";
inline constexpr char16_t kSettingsKeyInt2[] = u"settingsInt2";
inline constexpr char16_t kSettingsKeyInt3[] = u"settingsInt3";
inline constexpr char16_t kSettingsKeyText[] = u"settingsText";
// The key-binding set the key handler reads, a plain file name in the user data folder.
inline constexpr char16_t kSettingsKeyBindingName[] = u"keyBindingSet";
// How many megabytes the edit history may keep; written only when it is not the default.
inline constexpr char16_t kSettingsKeyHistoryMegabytes[] = u"historyMegabytes";
inline constexpr int kDefaultHistoryMegabytes = 64;
// Ends each line of the settings file and of the stored text list file.
inline constexpr char16_t kCrLf[] = u"\r\n";
// Separates the entries of the settings command and of the option text; the
// option flags are looked up between two of them.
inline constexpr char16_t kOptionEntrySeparator = kPropertyItemSeparator[0];
// Taken off the front and the back of a word; the trailing set is also the
// exempt set of the inline markup, so it carries the full-width forms.
inline constexpr char16_t kLeadingPunctuation[] =
    u"([{<\"'\u00AB\u00BF\u00A1\u2018\u201C\u3008\u300A\u300C\u300E\u3010\uFF08\uFF3B\uFF5B";
inline constexpr char16_t kTrailingPunctuation[] =
    u".,;:!?)]}>\"'\u00BB\u2019\u201D\u2026\u3001\u3002\u3009\u300B\u300D\u300F\u3011"
    u"\uFF01\uFF09\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F\uFF3D\uFF5D";
inline constexpr char16_t kDefaultLayoutKey[] = u"main";
inline constexpr char16_t kDefaultSettingsText[] = u"default";
// A background colour, RRGGBB, as the style file's second column holds it.
inline constexpr char16_t kDefaultStyle[] = u"ffffff";
// Font specs: the family name, without style words.
inline constexpr char16_t kSymbolFontSpec[] = u"Bravura";
inline constexpr char16_t kTextFontSpec[] = u"DejaVu Sans";
// The font of the window's own labels: the render overlay and the score view's rulers.
inline constexpr const char16_t* kCommonFontSpec = kTextFontSpec;

// Recently saved documents, one URL-safe Base64 line each, in the user data
// folder.
inline constexpr char16_t kStoredTextListFileName[] = u"recent-documents.txt";

// Folders. Folder texts end with '/' so file names are appended directly.
inline constexpr char16_t kApplicationTitle[] = u"Vexnor";
// The shipped files lie in this folder of the base folder.
inline constexpr char16_t kShippedSubPath[] = u"data/";
// An installed program keeps the shipped folder here, below the parent of its bin/ folder.
inline constexpr char16_t kInstalledBaseSubPath[] = u"share/vexnor/";
// The user data folder below $XDG_DATA_HOME (or ~/.local/share).
inline constexpr char16_t kUserSubPath[] = u"vexnor/";
inline constexpr char16_t kXdgDataHomeFallback[] = u".local/share/";
// Sub-folders of the user data folder, made in this order: the two listed in
// the entry list (documents, templates), backup copies, exports. The
// relocation texts of the text files name the first and the third.
inline constexpr char16_t kDocumentsSubFolder[] = u"documents/";
inline constexpr char16_t kTemplatesSubFolder[] = u"templates/";
inline constexpr char16_t kBackupSubFolder[] = u"backup/";
inline constexpr char16_t kExportSubFolder[] = u"exports/";
inline constexpr const char16_t* kUserSubFolders[4] = {kDocumentsSubFolder, kTemplatesSubFolder,
                                                       kBackupSubFolder, kExportSubFolder};

// Name groups. Entries of the name-group text: name '=' pattern ':' group,
// each followed by '~'; patterns are step counts joined by ','.
inline constexpr char16_t kNameGroupEntrySeparator = u'~';
inline constexpr char16_t kNameGroupValueSeparator = u':';
inline constexpr char16_t kNameGroupPatternSeparator = u',';
// Follows each name or pattern in the lists the panels show.
inline constexpr char16_t kNameGroupListSeparator = u';';
// The entry used when a name has none in its group.
inline constexpr char16_t kNameGroupDefaultName[] = u"default";
// "X/" + denominator names the entry of every n/denominator without its own.
inline constexpr char16_t kNameGroupWildcardPrefix[] = u"X/";
// The two named time-signature forms are the music font's common-time and
// cut-time characters, so a named form is drawn as itself. They stand for the
// default fraction text (kDefaultFraction) and for kCutTimeFraction; the
// name group table reads them as aliases of those fractions.
inline constexpr char16_t kCommonTimeForm[] = u"\uE08A";
inline constexpr char16_t kCutTimeForm[] = u"\uE08B";
inline constexpr char16_t kCutTimeFraction[] = u"2/2";
// The constant groups: (name, pattern) pairs stored in groups 0, -1, -2 and
// -3. Pattern steps are eighths (64 units); after the pattern ends a group
// ends every quarter. The sixth pair (4/4) also serves when a table has no
// default entry.
inline constexpr const char16_t* kNameGroupConstantPairs[14][2] = {
    {u"2/4", u"2,2"}, {kCutTimeFraction, u"4,4"},      {u"3/4", u"6"},   {u"X/4", u"2,2"},
    {u"3/8", u"3"},   {kDefaultFraction, u"4,4"},      {u"6/8", u"3,3"}, {u"9/8", u"3,3,3"},
    {u"X/2", u"2,2"}, {u"12/8", u"3,3,3,3"},           {u"5/8", u"3,2"}, {u"X/8", u"3"},
    {u"X/16", u"1"},  {kNameGroupDefaultName, u"2,2"},
};
inline constexpr int kNameGroupFallbackPair = 5;

// ---- File dialogs and clipboard ------------------------------------------
inline constexpr char16_t kOpenDialogTitle[] = u"Open";
inline constexpr char16_t kSaveDialogTitle[] = u"Save";
// The name filters of the document dialogs accept names that end with this.
inline constexpr char16_t kDocumentSuffix[] = u".vexnor";

// ---- Definition files ------------------------------------------------------
// A versioned definition file begins with "tag,major,minor": the tag may
// stand anywhere in the first field, and neither tag holds the other.
// Key-binding sets carry the first tag; the settings-box file and the
// symbol-name table the second.
inline constexpr char16_t kKeyBindingsTag[] = u"vexnor-keys";
inline constexpr char16_t kPanelDefinitionsTag[] = u"vexnor-panels";
// Fields of definition lines, version lines included.
inline constexpr char16_t kDefinitionFieldSeparator = u',';
// The shipped sources of the user copies lie in this folder of the shipped
// folder.
inline constexpr char16_t kShippedCopyPrefix[] = u"user/";
// The installed files: the name of the user copy in the user data folder,
// and of its source after the shipped-copy prefix.
inline constexpr char16_t kDefaultKeysUserName[] = u"default.keys";
inline constexpr char16_t kDefaultKeysShippedName[] = u"default-keys.txt";
inline constexpr char16_t kFunctionKeysUserName[] = u"function.keys";
inline constexpr char16_t kFunctionKeysShippedName[] = u"function-keys.txt";
inline constexpr char16_t kSettingsBoxUserName[] = u"boxes.txt";
inline constexpr char16_t kSettingsBoxShippedName[] = u"boxes-default.txt";
inline constexpr char16_t kSymbolNamesFileName[] = u"symbols.txt";
// Copied at every start, so they always match the installed program.
inline constexpr char16_t kDataFolderGuideName[] = u"readme.txt";
inline constexpr char16_t kNoticesFileName[] = u"notices.txt";
// Read in place from the shipped folder: box definitions (prefix + box
// definition name + extension), layouts (prefix + layout name + extension)
// and the three style tables, whose lines are "n=label|v1|v2|v3|v4".
inline constexpr char16_t kBoxDefinitionPrefix[] = u"box-";
inline constexpr char16_t kLayoutPrefix[] = u"layout-";
inline constexpr char16_t kDefinitionExtension[] = u".def";
inline constexpr char16_t kPanelStyleFileName[] = u"panel-styles.txt";
inline constexpr char16_t kBoxStyleFileName[] = u"box-styles.txt";
inline constexpr char16_t kItemStyleFileName[] = u"item-styles.txt";
inline constexpr char16_t kStyleValueSeparator = u'|';

}  // namespace vexnor::texts
