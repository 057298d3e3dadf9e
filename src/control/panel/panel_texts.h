// Fixed texts of the window panel, its text bar and entry list, the layout store and the
// settings boxes, each spelled once. View names and keywords here must match the shipped
// layout, box and style files in data/.
#pragma once

#include "foundation/foundation_texts.h"
#include "foundation/text.h"

namespace vexnor::texts {

// ---- Panel items ----------------------------------------------------------
// Measures the shared label height: tall and deep letters.
inline constexpr char16_t kLabelSampleText[] = u"Mg";
// Separates a label from the font it names ("Label:Font Name").
inline constexpr char16_t kLabelFontSeparator = u':';
// A label in this font gets a third of the label height: its glyphs stand far above the baseline.
inline constexpr const char16_t* kLabelSymbolFont = kSymbolFontSpec;

// ---- Text bar ---------------------------------------------------------------
inline constexpr char16_t kTextBarCaption[] = u"Text";
inline constexpr char16_t kTextBarFont[] = u"DejaVu Sans";
// Ten of these make the caption column.
inline constexpr char16_t kTextBarSample[] = u"M";
// What the bar reads when its area is empty, so commands always get an argument.
inline constexpr char16_t kTextBarDefaultText[] = u" ";

// ---- Entry list -------------------------------------------------------------
// Names and values of setEntries, and "key=value" parts of an entry update.
inline constexpr const char16_t* kEntryListSeparator = kListEntrySeparator;
// Records and fields of a loaded list: the folder listing's own separators.
inline constexpr const char16_t* kEntryRecordSeparator = kListingEntryTerminator;
inline constexpr const char16_t* kEntryFieldSeparator = kListingFieldSeparator;
inline constexpr const char16_t* kEntryListCharset = kCharsetUtf8;
// The four field keys of an entry.
inline constexpr char16_t kEntryKeyName[] = u"name";
inline constexpr char16_t kEntryKeyValue[] = u"value";
inline constexpr char16_t kEntryKeyDetail[] = u"detail";
inline constexpr char16_t kEntryKeyPath[] = u"path";
// The name of every loaded entry (its alias table entry shows it as "File").
inline constexpr char16_t kLoadedEntryName[] = u"file";
// The entry whose value is never shown, and what is shown instead.
inline constexpr char16_t kMaskedEntryName[] = u"pass";
inline constexpr char16_t kMaskText[] = u"************";
inline constexpr char16_t kEntryListFont[] = u"DejaVu Sans";
inline constexpr char16_t kEntryLabelEnd[] = u":";

// ---- Views -------------------------------------------------------------------
// The context view is the base name followed by words picked from the selection's kind.
inline constexpr char16_t kContextViewBase[] = u"context_";
// Kind words of the selection description, matched between item separators.
inline constexpr char16_t kViewKindPart[] = u";part;";
inline constexpr char16_t kViewKindBlock[] = u";block;";
inline constexpr char16_t kViewKindEvent[] = u";event;";
inline constexpr char16_t kViewKindGroup[] = u";group;";
inline constexpr char16_t kViewKindShape[] = u";span;";
inline constexpr char16_t kViewWordPart[] = u"part";
inline constexpr char16_t kViewWordText[] = u"-text";
inline constexpr char16_t kViewWordEvent[] = u"event";
inline constexpr char16_t kViewWordBar[] = u"bar";
inline constexpr char16_t kViewWordArea[] = u"-area";
inline constexpr char16_t kViewWordShape[] = u"span";
inline constexpr char16_t kViewWordPage[] = u"page";
inline constexpr const char16_t* kViewWordPasteable = kViewWordPart;
inline constexpr char16_t kViewWordPaste[] = u"-paste";
// A part view turns its '_' into the digit when the part holds no text.
inline constexpr char16_t kViewUnderscore = u'_';
inline constexpr char16_t kViewUnderscoreReplacement = u'2';
// The engine query behind the part view: the part's count and its kind text.
inline constexpr char16_t kSelectionQueryOperation[] = u"panelView";
inline constexpr char16_t kSelectionQueryCount[] = u"textCount";
inline constexpr char16_t kSelectionQueryKind[] = u"kind";
inline constexpr char16_t kSelectionKindText[] = u"text";
// The view of the text bar's button: its shown flag survives the overlay.
inline constexpr char16_t kTextBarView[] = u"textbar";
// The handles' view, hidden while the markers are not in use.
inline constexpr char16_t kHandlesView[] = u"handles";
inline constexpr char16_t kToolbarView[] = u"toolbar";

// ---- Layout store -------------------------------------------------------------
inline constexpr const char16_t* kDefaultLayoutName = kDefaultLayoutKey;
inline constexpr char16_t kResetLayoutName[] = u"home";
// Applied over every shown layout: the views.
inline constexpr char16_t kViewsLayoutName[] = u"views";
inline constexpr char16_t kLayoutNameSeparator[] = u"~";
// A shown layout whose name holds this leaves the panel out of its dock at the window's
// bottom: it is neither drawn there nor hit by the pointer.
inline constexpr char16_t kUndockMarker[] = u"undocked";
// Shown in the panel while the menus are open: its name holds the undock marker, so the menus
// have the window's bottom to themselves; the layout before it comes back when they close.
inline constexpr char16_t kMenuLayoutName[] = u"menu-undocked";
// Keywords of layout and box lines, each starting with '#', so that no item name is taken for
// one, and none a prefix of another.
inline constexpr char16_t kColumnsKeyword[] = u"#columns";
inline constexpr char16_t kWidthKeyword[] = u"#width";
inline constexpr char16_t kSlideKeyword[] = u"#labels";
inline constexpr char16_t kBarButtonKeyword[] = u"#entrybar";
inline constexpr char16_t kBarKeyword[] = u"#plainbar";
inline constexpr char16_t kBarSizeKeyword[] = u"#barsize";
inline constexpr char16_t kListKeyword[] = u"#list";
inline constexpr char16_t kKeywordNumberSeparator = u'-';
// "#labels-own": every label fits its own box.
inline constexpr char16_t kSlideMarker[] = u"own";
// Layout items are plain visible items.
inline constexpr const char16_t* kLayoutGroupText = kUnsetMarker;
// The text bar's button.
inline constexpr char16_t kBarButtonName[] = u"textEnter";
inline constexpr const char16_t* kBarButtonGroup = kUnsetMarker;
inline constexpr char16_t kBarButtonText[] = u"OK";
inline constexpr const char16_t* kBarButtonView = kTextBarView;
// The fixed part of the panel.
inline constexpr char16_t kResetBarCaption[] = u"Command";
inline constexpr char16_t kResetMenuName[] = u"showLayout";
inline constexpr char16_t kResetMenuText[] = u"Menu";
inline constexpr char16_t kResetSpacerName[] = u"spacer";
inline constexpr char16_t kResetSpacerText[] = u" ";
inline constexpr char16_t kSelectedItemName[] = u"selected";
inline constexpr char16_t kSelectedItemText[] = u"Selected";
inline constexpr char16_t kResetCloseName[] = u"closePanel";
inline constexpr char16_t kResetCloseText[] = u"Esc";

// ---- Settings boxes -----------------------------------------------------------
// What a click on a panel, box or menu item dispatches: this prefix and the item's name. Its
// key before the '=' is the press key of the boxes and the group verb of the panel.
inline constexpr char16_t kItemCommandPrefix[] = u"item=";
inline constexpr char16_t kItemCommandKey[] = u"item";
inline constexpr char16_t kBoxNameSeparator = u'-';
// The box that shows the stored list, and its slots.
inline constexpr char16_t kStoredListBoxName[] = u"main-stored";
inline constexpr char16_t kStoredItemPrefix[] = u"stored:";
inline constexpr const char16_t* kStoredListSeparator = kListEntrySeparator;
inline constexpr char16_t kStoredEntrySeparator = u'=';
inline constexpr char16_t kEmptySlotText[] = u"-";

// ---- Pointer commands ------------------------------------------------------------
// A list entry's command, the entry's index after the prefix; its key is the entry-copy verb.
inline constexpr char16_t kListCommandPrefix[] = u"entry=";
inline constexpr char16_t kEntryCopyVerb[] = u"entry";
// The text bar's command; its key is the entry-mode verb.
inline constexpr char16_t kTextBarCommand[] = u"bar=edit";
inline constexpr char16_t kEntryModeVerb[] = u"bar";
// The group verb is the item command's key.
inline constexpr const char16_t* kGroupVerb = kItemCommandKey;
// An element drag edits these offset properties; a handle drag the handle's size.
inline constexpr char16_t kDragOffsetXKey[] = u"dx";
inline constexpr char16_t kDragOffsetYKey[] = u"dy";
inline constexpr char16_t kDragHandleKey[] = u"handlesize";
// A drop posted while the selection list asks to replace the selection.
inline constexpr char16_t kDropReplaceWord[] = u"replace-selection";

// ---- Menus ------------------------------------------------------------------------
// Read in place from the shipped folder: "name,text,style,group[,filter]" lines.
inline constexpr char16_t kMenuItemFileName[] = u"menu-items.def";
// An entry whose name holds this opens the group named by the name without it.
inline constexpr char16_t kMenuLevelMarker[] = u"@";
// The group of the top bar's entries; no entry's group key is this.
inline constexpr char16_t kMenuRootKey[] = u"#top";
// The group filled from the stored list of recently saved documents.
inline constexpr char16_t kMenuStoredListKey[] = u"recent";
// The entries of that group are named by their place ("openStored1" ...); the dispatcher runs
// each as the recent-open command of its name.
inline constexpr char16_t kMenuStoredEntryPrefix[] = u"openStored";
inline constexpr char16_t kMenuEllipsis[] = u"...";
// What tracking answers over nothing while the idle flag is set.
inline constexpr char16_t kMenuIdleText[] = u"menuIdle";
// A drop-down entry of this name is drawn as a thin line between groups of entries.
inline constexpr char16_t kMenuSeparatorName[] = u"-";
// Drawn at the left of a drop-down entry that is on.
inline constexpr char16_t kMenuCheckMark[] = u"\u2713";
// Follows the key of a drop-down entry that opens a sub-list.
inline constexpr char16_t kMenuSubListMark[] = u">";

// ---- Settings layer -------------------------------------------------------------
// A line of the settings-box file whose first field is this is a header line.
inline constexpr const char16_t* kBoxHeaderMarker = kPanelDefinitionsTag;
// Pages that, given to an open box, close it or take it back one page; no box page is named so.
inline constexpr char16_t kBoxRemovalMarker[] = u"#close";
inline constexpr char16_t kBoxBackMarker[] = u"#back";
// What a box drag answers, so the window repaints.
inline constexpr char16_t kBoxDragText[] = u"boxDrag";
// Both alignments of a box opened by name: the window's left edge, stacked from the top.
inline constexpr char16_t kBoxDefaultAlignment[] = u"0";
inline constexpr char16_t kBoxFieldSeparator = u',';
inline constexpr char16_t kBoxVisibleText[] = u"true";
inline constexpr char16_t kBoxHiddenText[] = u"false";
inline constexpr char16_t kBoxLineEnd[] = u"\r\n";
// The printer list and the print options: written hidden, so a print's boxes do not come
// back at every start.
inline constexpr char16_t kPrinterListBoxName[] = u"printers";
inline constexpr char16_t kPrintingBoxName[] = u"printing";
inline constexpr TextView kOneTimeBoxNames[] = {kPrinterListBoxName, kPrintingBoxName};

}  // namespace vexnor::texts
