// Fixed texts of the web-service exchange, the request thread and the handling of its results,
// each spelled once. Texts matched by prefix or substring are chosen so that none is a prefix
// or substring of another of the same role.
#pragma once

#include "control/control_texts.h"
#include "foundation/foundation_texts.h"

namespace vexnor::texts {

// ---- The installation's service settings (web-service.conf in the user data folder) ----
inline constexpr char16_t kServiceSettingsFileName[] = u"web-service.conf";
// "key=value" lines; '#' starts a comment line.
inline constexpr char16_t kServiceSettingsComment = u'#';
inline constexpr char16_t kServiceSettingsAssign = u'=';
inline constexpr char16_t kServicePrimaryAddressKey[] = u"primary-address";
inline constexpr char16_t kServiceDefaultAddressKey[] = u"default-address";
inline constexpr char16_t kServiceFormAddressKey[] = u"form-address";
inline constexpr char16_t kServiceBaseAddressKey[] = u"base-address";
inline constexpr char16_t kServiceCipherKey[] = u"cipher";
inline constexpr char16_t kServiceExchangeKeyKey[] = u"exchange-key";
inline constexpr char16_t kServiceCredentialsKeyKey[] = u"credentials-key";
// The one transformation the cipher setting may name (EncodingHelper's).
inline constexpr char16_t kServiceCipherName[] = u"AES-GCM";

// ---- Exchange results ----
inline constexpr char16_t kRequestFailedText[] = u"The web service could not be reached.";
inline constexpr char16_t kNotSignedInText[] = u"Not signed in: enter a user name and a password.";
// What a fetch that read nothing gives: the empty text, which ends a fetch chain silently.
inline constexpr char16_t kFetchFailedText[] = u"";
// The reply field separator; a sign-in reply holds it after its first field.
inline constexpr char16_t kReplyFieldSeparator[] = u"|";
inline constexpr const char16_t* kReplyCheckText = kReplyFieldSeparator;
inline constexpr char16_t kReplyLineBreak[] = u"\n";

// ---- Wire texts (UTF-8 at the edge) ----
inline constexpr char kGzipRequestHeader[] = "Accept-Encoding: gzip";
inline constexpr char kNoCacheHeader[] = "Cache-Control: no-cache";
inline constexpr char kFetchAcceptHeader[] = "Accept: text/plain, text/html;q=0.9, */*;q=0.5";
inline constexpr char kFetchLanguageHeader[] = "Accept-Language: en";
inline constexpr char kFetchAgentHeader[] = "User-Agent: Vexnor";
// The form fields: the encrypted parameter of an exchange, and the upload's three.
inline constexpr char16_t kExchangeField[] = u"request";
inline constexpr char16_t kTitleField[] = u"title";
inline constexpr char16_t kDocumentField[] = u"document";
inline constexpr char16_t kAccountField[] = u"account";
inline constexpr char16_t kFormAssign[] = u"=";
inline constexpr char16_t kFormFieldEnd[] = u"&";
inline constexpr const char16_t* kRequestCharset = kCharsetUtf8;
inline constexpr const char16_t* kFetchCharset = kCharsetUtf8;
inline constexpr const char16_t* kTitleCharset = kCharsetUtf8;
inline constexpr const char16_t* kDocumentCharset = kCharsetUtf8;

// ---- Request texts ----
// Only what follows the first question mark of a parameter text is sent.
inline constexpr char16_t kQueryMark = u'?';
inline constexpr char16_t kSignInLead[] = u"action=signin";
inline constexpr char16_t kListLead[] = u"action=list";
// Appended to a document name.
inline constexpr char16_t kDownloadLead[] = u"&action=download";
inline constexpr char16_t kDeleteLead[] = u"&action=delete";
inline constexpr char16_t kUploadLead[] = u"&action=replace";
inline constexpr char16_t kNewUploadLead[] = u"action=upload";
// A stored document's name has at least this many characters; a shorter one uploads anew.
inline constexpr int kStoredNameMinLength = 6;
inline constexpr char16_t kNoticeLead[] = u"action=notice&client=";
inline constexpr char16_t kNoticeVersionSuffix[] = u"-desktop";
inline constexpr char16_t kNoticeArgumentSeparator[] = u"&";
inline constexpr char16_t kUserKey[] = u"&user=";
inline constexpr char16_t kTokenKey[] = u"&token=";
inline constexpr char16_t kPasswordKey[] = u"&password=";
inline constexpr char16_t kAccountSeparator[] = u"&";
inline constexpr char16_t kVersionKey[] = u"version=";
// The manual notice check's argument; the start-up check sends the empty text.
inline constexpr char16_t kManualCheckWord[] = u"manual";
// What a document name given on the command line may hold; other characters are dropped.
inline constexpr char16_t kDocumentNameExtraCharacters[] = u"-_.~=?";

// ---- The request thread ----
// The account remembered between runs (enciphered), in the user data folder.
inline constexpr char16_t kCredentialsFileName[] = u"account.dat";
// The download status (kDownloadStatus) is the controller's: its notification takes it down.
// Between a fetch's tag and the fetched text.
inline constexpr char16_t kTagSeparator[] = u"\u001F";
// Name and password in the credentials file, and the text never kept in either.
inline constexpr char16_t kCredentialsMarker[] = u"VXC1";
inline constexpr char16_t kCredentialsSeparator[] = u"\u001E";
inline constexpr char16_t kCredentialsStrippedText[] = u"\t";
inline constexpr const char16_t* kCredentialsCharset = kCharsetUtf8;
// The browser opener.
inline constexpr char16_t kLinkOpener[] = u"xdg-open";

// ---- Results of the requests ----
inline constexpr char16_t kSignInOkWord[] = u"ok";
inline constexpr char16_t kGuestName[] = u"guest";
// The sign-in entries of the panel's entry list (names joined by the list separator).
inline constexpr char16_t kSignInEntryNames[] = u"user|pass";
inline constexpr const char16_t* kAccountCharset = kCharsetUtf8;
inline constexpr const char16_t* kReplyCharset = kCharsetUtf8;
// Notice kinds of the start-up check.
inline constexpr char16_t kPlainNoticeKind[] = u"notice";
inline constexpr char16_t kStoppingNoticeKind[] = u"stopping";
inline constexpr char16_t kUpdateNoticeKind[] = u"update";
// A notice link is usable when longer than this.
inline constexpr int kNoticeLinkMinLength = 10;
// Fetch tags.
inline constexpr char16_t kChainFirstTag[] = u"chain-first";
inline constexpr char16_t kChainSecondTag[] = u"chain-second";
inline constexpr char16_t kChainThirdTag[] = u"chain-third";
inline constexpr char16_t kLinkBoxTag[] = u"link-box";
// Where the second chain step finds its address in a fetched page.
inline constexpr char16_t kChainStartMarker[] = u"<main";
inline constexpr char16_t kChainFirstLinkMarker[] = u"class=\"download-current\"";
inline constexpr char16_t kChainSecondLinkMarker[] = u"class=\"download\"";
inline constexpr char16_t kChainAddressStartMarker[] = u"https://";
inline constexpr char16_t kChainAddressEndMarker[] = u"\"";
// Paths below the service's base address.
inline constexpr char16_t kContentPath[] = u"content/download.txt";
inline constexpr char16_t kLinkBoxPath[] = u"content/links.txt";
// The link box: its settings-box name, the name prefix of its items (each item's command) and
// the command that shows it.
inline constexpr char16_t kLinkBoxName[] = u"links";
inline constexpr char16_t kLinkItemPrefix[] = u"boxLink-";
inline constexpr char16_t kShowLinkBoxCommand[] = u"cmd=settingsBox-links";
inline constexpr char16_t kLinkBoxLineSeparator[] = u"\n";
inline constexpr char16_t kLinkBoxFieldSeparator[] = u"|";
// A downloaded document is written here (below the user data folder) and opened.
inline constexpr char16_t kDownloadFileName[] = u"download.vxa";
// The command that reloads a download held back by unsaved changes.
inline constexpr char16_t kReloadDownloadCommand[] = u"cmd=reloadDownload";
// Overlay statuses: the sign-in's, the list's, the upload's and delete's, the start-up check's.
inline constexpr char16_t kSignInStatus[] = u"Signing in...";
inline constexpr char16_t kListStatus[] = u"Reading the list of stored documents...";
inline constexpr char16_t kStoreStatus[] = u"Storing the change...";
inline constexpr char16_t kStartupCheckStatus[] = u"Checking for news...";
// Notices of the start-up check, and their item texts (the overlay's button rows).
inline constexpr char16_t kPlainNoticeText[] = u"There is news from the web service.";
inline constexpr char16_t kPlainNoticeItem[] = u"noticeLinkOpen";
inline constexpr char16_t kStoppingNoticeText[] = u"This version is no longer served by the web service.";
inline constexpr char16_t kStoppingNoticeItem[] = u"noticeLinkOpen,noticeDismiss";
inline constexpr char16_t kUpdateNoticeText[] = u"A new version is available.";
// The panel layout of the stored-document list.
inline constexpr char16_t kOnlineListLayout[] = u"onlineList";

}  // namespace vexnor::texts
