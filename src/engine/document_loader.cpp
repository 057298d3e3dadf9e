#include "engine/document_loader.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/engine_texts.h"
#include "engine/score_engine.h"
#include "foundation/charset.h"
#include "foundation/common_util.h"
#include "foundation/file_util.h"
#include "foundation/numbers.h"
#include "foundation/path_text.h"
#include "foundation/text_file_util.h"
#include "layout/element_group.h"
#include "layout/element_painter.h"
#include "model/index_table.h"
#include "platform/crypto/crypto_texts.h"
#include "platform/crypto/encoding_helper.h"

namespace vexnor {
namespace {

using Reason = DocumentLoader::Reason;

TextView documentStart() { return TextView(texts::kDocumentOpening).substr(0, texts::kDocumentStartLength); }

// What the root element's start tag opens with, as the root node finds it.
const Text& rootOpening() {
  static const Text opening = Text(texts::kXmlTagOpen) + texts::kDocumentTag;
  return opening;
}

const Text& rootClosing() {
  static const Text closing = Text(texts::kXmlEndTagOpen) + texts::kDocumentTag + texts::kXmlTagClose;
  return closing;
}

// A paper size the document gives: a whole number of millimetres above 0; a
// damaged size would make an empty or endless page.
std::optional<int> paperSizeOf(TextView text) {
  if (!TextHelpers::isInteger(text)) return std::nullopt;
  const std::optional<int> value = TextHelpers::integerValue(text);
  if (!value || *value <= 0) return std::nullopt;
  return value;
}

// The root's settings attributes as one settings text, in the order the
// engine's settings step takes them; a missing attribute gives its name with
// an empty value. The default bar text is set alone: applied as such it would
// also give the first bar its time signature, over the one that bar stores.
Text settingsTextOf(const XmlNode& root, TextView version) {
  Text text;
  const auto append = [&](TextView name, TextView key) {
    text.append(key).push_back(texts::kSettingsKeySeparator);
    text += root.getAttributeDecoded(name, texts::kAttributeModeEncoded, TextView(), version);
    text += texts::kSettingsItemSeparator;
  };
  for (int i = 0; i < texts::kDocumentTextCount; ++i) {
    const TextView name = texts::kDocumentTextKeys[i];
    append(name, i == texts::kBarDefaultsIndex ? TextView(texts::kBarDefaultsOnlyKey) : name);
  }
  append(texts::kSettingsLineKey, texts::kSettingsLineKey);
  append(texts::kPageAreasKey, texts::kPageAreasKey);
  return text;
}

// Whether the start of a document text decides what open finds: the root's
// start tag is closed (which holds every attribute open reads), or the text
// cannot be a plain document. A wrapped text must be read whole to unwrap it.
bool decidesOpening(TextView head) {
  if (head.size() < std::max(texts::kShortestDocument, texts::kDocumentStartLength)) return false;
  if (head.substr(0, texts::kDocumentStartLength) == texts::kWrappedDocumentPrefix) return false;
  if (head.substr(0, texts::kDocumentStartLength) != documentStart()) return true;
  const std::size_t root = head.find(rootOpening());
  return root != TextView::npos && head.find(texts::kXmlTagClose, root) != TextView::npos;
}

bool startsWithAscii(std::string_view bytes, TextView ascii) {
  if (bytes.size() < ascii.size()) return false;
  for (std::size_t i = 0; i < ascii.size(); ++i) {
    if (static_cast<unsigned char>(bytes[i]) != ascii[i]) return false;
  }
  return true;
}

bool tooLargeFile(TextView path) {
  const std::optional<std::filesystem::path> file = toPath(path);
  std::error_code error;
  const std::uintmax_t bytes = file ? std::filesystem::file_size(*file, error) : 0;
  return !error && bytes > texts::kLargestDocumentBytes;
}

}  // namespace

int DocumentLoader::codeOf(Reason reason) {
  switch (reason) {
    case Reason::kNone:
      return kLoaded;
    case Reason::kMissingFile:
      return kMissingFile;
    case Reason::kNewerVersion:
      return kNewerVersion;
    default:
      return kNotDocument;
  }
}

DocumentLoader::DocumentLoader(CommonUtil& appState) : version(texts::kProgramVersion), appState_(appState) {}

DocumentLoader::Opened DocumentLoader::open(TextView path, Text& version, Extent extent) {
  Opened opened;
  if (!TextFileUtil::fileExists(path)) {
    opened.reason = Reason::kMissingFile;
    return opened;
  }
  if (extent == Extent::kWhole && tooLargeFile(path)) {
    opened.reason = Reason::kTooLarge;
    return opened;
  }
  const Text charsetName = TextFileUtil::detectCharset(path);
  if (extent == Extent::kHead)
    return openText(TextFileUtil::readTextFileHead(path, charsetName, decidesOpening), version, extent);
  // A UTF-8 file, what our writer makes, is held as its bytes, half the size of program text.
  if (charset::isUtf8(charsetName)) return openUtf8Text(TextFileUtil::readUtf8TextFile(path), version);
  return openText(TextFileUtil::readTextFile(path, charsetName), version, extent);
}

DocumentLoader::Opened DocumentLoader::openText(Text text, Text& version, Extent extent) {
  Opened opened;
  if (text.size() > texts::kLargestDocumentBytes) {
    opened.reason = Reason::kTooLarge;
    return opened;
  }
  if (text.size() < texts::kShortestDocument) {
    opened.reason = Reason::kTooShort;
    return opened;
  }
  if (TextView(text).substr(0, texts::kDocumentStartLength) == texts::kWrappedDocumentPrefix) {
    text = EncodingHelper::convertText(texts::kDocumentConversionMode,
                                       TextView(text).substr(texts::kDocumentStartLength));
    if (text.empty()) {
      opened.reason = Reason::kEmptyWrapped;
      return opened;
    }
  }
  if (TextView(text).substr(0, texts::kDocumentStartLength) != documentStart()) {
    opened.reason = Reason::kWrongStart;
    return opened;
  }
  // Read from the end: a file cut anywhere lacks the root's end tag, and the reader would take
  // what came before it as the whole score.
  const bool closed = extent == Extent::kHead || TextView(text).rfind(rootClosing()) != TextView::npos;
  return openRoot(XmlRootElement::ofText(std::move(text), texts::kDocumentTag), closed, version);
}

DocumentLoader::Opened DocumentLoader::openUtf8Text(std::string bytes, Text& version) {
  // The checks of openText, on the bytes: the texts compared are ASCII, which stands for
  // itself in UTF-8, and a sequence of a wider character is never taken for one of them.
  Opened opened;
  if (bytes.size() > texts::kLargestDocumentBytes) {
    opened.reason = Reason::kTooLarge;
    return opened;
  }
  // Counted in characters, as the text would hold them.
  if (bytes.size() < 4 * texts::kShortestDocument && fromUtf8(bytes).size() < texts::kShortestDocument) {
    opened.reason = Reason::kTooShort;
    return opened;
  }
  if (startsWithAscii(bytes, texts::kWrappedDocumentPrefix)) return openText(fromUtf8(bytes), version);
  if (!startsWithAscii(bytes, documentStart())) {
    opened.reason = Reason::kWrongStart;
    return opened;
  }
  const bool closed = std::string_view(bytes).rfind(toUtf8(rootClosing())) != std::string_view::npos;
  return openRoot(XmlRootElement::ofUtf8(std::move(bytes), texts::kDocumentTag), closed, version);
}

DocumentLoader::Opened DocumentLoader::openRoot(std::optional<XmlRootElement> root, bool closed,
                                                Text& version) {
  Opened opened;
  version = root ? root->startTag().getAttribute(texts::kDocumentVersionAttribute) : Text();
  opened.root = std::move(root);
  const std::optional<float> documentVersion = numbers::parseFloat(version);
  const std::optional<float> ownVersion = numbers::parseFloat(texts::kProgramVersion);
  if (!documentVersion) {
    opened.reason = Reason::kUnreadableVersion;
  } else if (ownVersion && *documentVersion > *ownVersion) {
    opened.reason = Reason::kNewerVersion;
  } else if (!closed) {
    opened.reason = Reason::kIncomplete;
  }
  return opened;
}

DocumentLoader::Reason DocumentLoader::checkFile(TextView path) {
  Text version;
  return open(path, version, Extent::kHead).reason;
}

int DocumentLoader::load(ScoreEngine& engine, TextView path, int settingsFlag, int widthOverride,
                         int heightOverride) {
  return loadOpened(engine, open(path, version, Extent::kWhole), settingsFlag, widthOverride, heightOverride);
}

int DocumentLoader::loadText(ScoreEngine& engine, Text text, int settingsFlag, int widthOverride,
                             int heightOverride) {
  return loadOpened(engine, openText(std::move(text), version), settingsFlag, widthOverride, heightOverride);
}

int DocumentLoader::loadText(ScoreEngine& engine, std::string utf8, int settingsFlag, int widthOverride,
                             int heightOverride) {
  return loadOpened(engine, openUtf8Text(std::move(utf8), version), settingsFlag, widthOverride,
                    heightOverride);
}

DocumentLoader::Reason DocumentLoader::checkBody(XmlRootElement& root) {
  // Tried before anything changes, so that a refused file leaves the open
  // score alone, and walked again from the same place by the reading.
  const std::size_t sections = root.cursor();
  root.nextChildNode(texts::kBlockSectionTag);
  std::size_t rows = 0;
  if (std::optional<XmlNode> section = root.nextChildNode(texts::kRowSectionTag)) {
    while (section->nextChildNode(texts::kRowTag)) ++rows;
  }
  const std::size_t barsStart = root.cursor();
  Reason reason = root.skipChild(texts::kBarTag) ? Reason::kNone : Reason::kNoBar;
  // Every bar takes a few characters at least: only a text that could hold
  // too many bars for its rows is walked to count them.
  constexpr std::size_t kShortestBar = 6;
  const std::size_t mostBars = (root.contentSize() - std::min(barsStart, root.contentSize())) / kShortestBar;
  if (reason == Reason::kNone && rows > 0 && rows * (mostBars + 1) > texts::kMostDocumentCells) {
    root.rewindTo(barsStart);
    std::size_t bars = 0;
    while (rows * bars <= texts::kMostDocumentCells && root.skipChild(texts::kBarTag)) ++bars;
    if (rows * bars > texts::kMostDocumentCells) reason = Reason::kTooLarge;
  }
  root.rewindTo(sections);
  return reason;
}

int DocumentLoader::loadOpened(ScoreEngine& engine, Opened opened, int settingsFlag, int widthOverride,
                               int heightOverride) {
  reason_ = opened.reason;
  if (reason_ != Reason::kNone) return codeOf(reason_);
  XmlRootElement& root = *opened.root;
  std::optional<XmlNode> indexSection = root.nextChildNode(texts::kIndexSectionTag);
  reason_ = checkBody(root);
  if (reason_ != Reason::kNone) return codeOf(reason_);
  fill(engine, root, indexSection, settingsFlag, widthOverride, heightOverride);
  return kLoaded;
}

void DocumentLoader::fill(ScoreEngine& engine, XmlRootElement& root, std::optional<XmlNode>& indexSection,
                          int settingsFlag, int widthOverride, int heightOverride) {
  const XmlNode& startTag = root.startTag();
  const Text settingsText = settingsTextOf(startTag, version);
  const Text widthText = startTag.getAttribute(texts::kPaperWidthAttribute);
  const Text heightText = startTag.getAttribute(texts::kPaperHeightAttribute);

  engine.change([&](ScoreDocument& doc) {
    engine.clearDocument();
    emptied_ = true;
    auto [width, height] = engine.defaultPaperSize();
    if (FileUtil::sizeReadSwitch == 1) {
      width = paperSizeOf(widthText).value_or(width);
      height = paperSizeOf(heightText).value_or(height);
    }
    if (widthOverride >= 1) width = widthOverride;
    if (heightOverride >= 1) height = heightOverride;
    doc.paperWidthMm = width;
    doc.paperHeightMm = height;

    engine.applySettingsText(settingsText, settingsFlag);
    // Without both sizes the document's page areas may not name this paper.
    if (widthText.empty() || heightText.empty()) {
      engine.setPageAreaFromRecord(static_cast<float>(width), static_cast<float>(height),
                                   doc.areas.getOrCreateArea(width, height));
    }
    const float pageSpan = static_cast<float>(engine.pageSize()[0]) * engine.view().zoom / 100.0f;
    const float viewWidth = static_cast<float>(appState_.viewWidth.load());
    engine.editView([&](ScoreEngine::ViewState& view) { view.viewX = (viewWidth - pageSpan) / 2.0f; });

    if (indexSection) {
      while (const std::optional<XmlNode> entry = indexSection->nextChildNode(texts::kIndexEntryTag)) {
        const int at = doc.indexTable.appendUnreadEntry();
        doc.indexTable.readEntryXml(at, *entry, version);
      }
    }
    DocumentBodyText(doc.textBlocks, doc.rows, doc.root)
        .read(root, version, appState_, engine.backSurface(), DocumentBodyText::Limits{});

    // Now that the rows and bars exist, the settings that apply to them.
    engine.applySettingsText(settingsText, settingsFlag);
    doc.renderer.pages.clear();
    doc.renderer.resetPages();
    engine.clearPageLines();
  });
}

}  // namespace vexnor
