/*
 * Answers how wide and tall a text comes out, from SDL_ttf faces or from parsed .fnt tables. A
 * TrueType request runs from measure through splitLines, lineWidth and lineHeight to getFont,
 * which asks resolveFontPath for a path and then opens or reuses a face. Bitmap fonts go another
 * way: getBitmapFont parses the text file once per name and bitmapLineWidth adds up the advances.
 * Paths, faces and bitmap fonts are kept in maps of the one instance, failures included, so a miss
 * is remembered until reset. Pointers handed out belong to those maps and end with reset.
 */
#include "engine/render/FontMetrics.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace eng {

FontMetrics& FontMetrics::getInstance() {
    // Never destroyed: faces must not be closed after the hosts shut SDL_ttf down.
    static FontMetrics* instance = new FontMetrics();
    return *instance;
}

void FontMetrics::closeFonts() {
    // A null entry stands for a face that would not open; there is nothing to close for it.
    for (auto& [key, font] : _fonts)
        if (font) TTF_CloseFont(font);
    _fonts.clear();
}

// Resolved paths go too, so the next request asks FileUtils again. The outcome of starting SDL_ttf
// stays. Face and BMFontInfo pointers obtained earlier dangle after this call.
void FontMetrics::reset() {
    closeFonts();
    _resolved.clear();
    _bitmapFonts.clear();
    _loggedMissing.clear();
    _disabled = false;
}

// The flag is tested before the path and face caches, so cached entries survive and serve again
// once it is turned off. getBitmapFont does not look at it.
void FontMetrics::setFontsDisabled(bool disabled) {
    _disabled = disabled;
}

// Starts SDL_ttf on first need and remembers the outcome, so a failed start is logged once and not
// repeated. A library the host has already started is used as it is.
bool FontMetrics::ensureTTF() {
    if (!_ttfTried) {
        _ttfTried = true;
        _ttfOk = TTF_WasInit() > 0 || TTF_Init() == 0;
        if (!_ttfOk) log("FontMetrics: SDL_ttf did not start: %s", TTF_GetError());
    }
    return _ttfOk;
}

// Tries the name as given, then with ".ttf" when it holds no dot ("Arial" becomes "Arial.ttf"),
// then the default face. An empty name goes straight to the default.
std::string FontMetrics::resolveFontPath(const std::string& fontFile, bool logMissing) {
    if (_disabled) return "";
    auto it = _resolved.find(fontFile);
    if (it != _resolved.end()) return it->second;
    auto& files = FileUtils::getInstance();
    std::string path = fontFile.empty() ? std::string() : files.fullPathForFilename(fontFile);
    if (path.empty() && !fontFile.empty() && fontFile.find('.') == std::string::npos)
        path = files.fullPathForFilename(fontFile + ".ttf");
    if (path.empty()) {
        if (logMissing && !fontFile.empty() && _loggedMissing.insert(fontFile).second)
            log("FontMetrics: font %s not found, using DejaVu Sans", fontFile.c_str());
        path = files.isFileExist(kDefaultFontPath) ? std::string(kDefaultFontPath) : std::string();
    }
    // Stored under the name asked for, even when the path is empty, so a missing font costs one
    // search.
    _resolved[fontFile] = path;
    return path;
}

_TTF_Font* FontMetrics::getFont(const std::string& fontFile, float size, bool logMissing) {
    if (_disabled || size <= 0 || !ensureTTF()) return nullptr;
    std::string path = resolveFontPath(fontFile, logMissing);
    if (path.empty()) return nullptr;
    // Sizes are keyed in 1/64 pixel, since floats make poor map keys: 12.5 gives 800, and 12.501
    // rounds to 800 as well and shares that face.
    int key = int(std::lround(size * 64));
    auto it = _fonts.find({path, key});
    if (it != _fonts.end()) return it->second;

    TTF_Font* font = nullptr;
    // TTF_OpenFont takes whole points, which at its default 72 dpi equal pixels. A size of 12.5
    // goes the other way: 100 points at 9 dpi, and 100 × 9 / 72 = 12.5.
    if (std::fabs(size - std::round(size)) < 1e-4f) {
        font = TTF_OpenFont(path.c_str(), int(std::lround(size)));
    } else {
        // Eighths of a pixel: ptsize × dpi / 72 = size with dpi 9.
        font = TTF_OpenFontDPI(path.c_str(), int(std::lround(size * 8)), 9, 9);
    }
    if (!font && path != kDefaultFontPath) {
        log("FontMetrics: cannot open font %s, using DejaVu Sans", path.c_str());
        font = TTF_OpenFont(kDefaultFontPath, std::max(1, int(std::lround(size))));
    }
    _fonts[{path, key}] = font;
    return font;
}

// There is one more line than there are '\n': "a\n\nb" gives "a", "", "b", a trailing '\n' adds an
// empty last line, and an empty text is one empty line.
std::vector<std::string> FontMetrics::splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        size_t nl = text.find('\n', start);
        if (nl == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    return lines;
}

// The top bits of the lead byte tell how many bytes follow, and each of those adds six bits. For
// C3 A9 the lead leaves 3, and (3 << 6) | 0x29 is 233, or U+00E9.
std::vector<uint32_t> FontMetrics::decodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        auto c = uint8_t(text[i]);
        size_t extra = 0;
        uint32_t cp = 0;
        if (c < 0x80) { extra = 0; cp = c; }
        else if ((c >> 5) == 6) { extra = 1; cp = c & 0x1F; }
        else if ((c >> 4) == 14) { extra = 2; cp = c & 0x0F; }
        else if ((c >> 3) == 30) { extra = 3; cp = c & 0x07; }
        else { out.push_back(0xFFFD); ++i; continue; }
        // The last byte of the sequence must still lie inside the text. A text ending in E2 82
        // fails here, and both bytes become replacements.
        bool ok = i + extra < n;
        for (size_t k = 1; ok && k <= extra; ++k) {
            auto cc = uint8_t(text[i + k]);
            ok = (cc >> 6) == 2;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {  // stray or cut sequence: one replacement per byte
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

float FontMetrics::lineHeight(const std::string& fontFile, float size) {
    if (TTF_Font* f = getFont(fontFile, size)) return float(TTF_FontLineSkip(f));
    return size;
}

// Without a face, or when SDL_ttf cannot size the line, the width is estimated per code point, not
// per byte: "abc" at 20 gives 0.5 × 20 × 3 = 30.
float FontMetrics::lineWidth(const std::string& fontFile, float size, const std::string& line) {
    if (line.empty()) return 0;
    if (TTF_Font* f = getFont(fontFile, size)) {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(f, line.c_str(), &w, &h) == 0) return float(w);
    }
    return 0.5f * size * float(decodeUtf8(line).size());
}

Size FontMetrics::measure(const std::string& fontFile, float size, const std::string& text,
                          float lineHeightOverride) {
    if (text.empty()) return Size::ZERO;
    std::vector<std::string> lines = splitLines(text);
    float width = 0;
    for (const std::string& l : lines) width = std::max(width, lineWidth(fontFile, size, l));
    float lh = lineHeightOverride > 0 ? lineHeightOverride : lineHeight(fontFile, size);
    return Size(width, lh * float(lines.size()));
}

namespace {

// `key=value` pairs after the tag; values may be quoted.
std::map<std::string, std::string> fntFields(const std::string& line, std::string& tag) {
    std::map<std::string, std::string> fields;
    size_t i = line.find_first_not_of(" \t");
    // A blank line leaves `tag` empty, which getBitmapFont passes over without counting it as bad.
    if (i == std::string::npos) return fields;
    size_t e = line.find_first_of(" \t", i);
    tag = line.substr(i, e == std::string::npos ? std::string::npos : e - i);
    i = e;
    while (i != std::string::npos && i < line.size()) {
        i = line.find_first_not_of(" \t", i);
        if (i == std::string::npos) break;
        size_t eq = line.find('=', i);
        size_t gap = line.find_first_of(" \t", i);
        // A space before the next '=' means the current word has no value, as with "xadv" in
        // "id=65 xadv y=3". Fields read before it are kept.
        if (eq == std::string::npos || (gap != std::string::npos && gap < eq)) {
            fields["\x01stray"] = line.substr(i);  // a word without '=': a cut or damaged line
            break;
        }
        std::string key = line.substr(i, eq - i);
        size_t v = eq + 1;
        std::string value;
        // Quotes let a value hold spaces, as in face="Open Sans". When the closing quote is
        // missing, the rest of the line is the value and the loop ends.
        if (v < line.size() && line[v] == '"') {
            size_t q = line.find('"', v + 1);
            value = line.substr(v + 1, q == std::string::npos ? std::string::npos : q - v - 1);
            i = q == std::string::npos ? std::string::npos : q + 1;
        } else {
            size_t end = line.find_first_of(" \t", v);
            value = line.substr(v, end == std::string::npos ? std::string::npos : end - v);
            i = end;
        }
        fields[key] = value;
    }
    return fields;
}

// A missing field reads 0; one that is not a finite number also reads 0
// and marks the line bad.
float num(const std::map<std::string, std::string>& f, const char* key, bool* bad = nullptr) {
    auto it = f.find(key);
    if (it == f.end()) return 0.0f;
    char* end = nullptr;
    float v = std::strtof(it->second.c_str(), &end);
    // The whole value must be a number, so "12px" is refused. `bad` is set but not cleared here,
    // which lets one flag gather the outcome of many fields.
    if (end == it->second.c_str() || *end != '\0' || !std::isfinite(v) || std::fabs(v) > 1e7f) {
        if (bad) *bad = true;
        return 0.0f;
    }
    return v;
}

// Character ids: whole numbers in the Unicode range.
bool charId(const std::map<std::string, std::string>& f, const char* key, uint32_t& out) {
    bool bad = false;
    float v = num(f, key, &bad);
    // num() does not mark a missing field bad, so its presence is checked separately; otherwise it
    // would pass as id 0. Floats hold whole numbers exactly up to 2^24, well above 0x10FFFF.
    if (bad || f.find(key) == f.end() || v < 0 || v > 0x10FFFF || v != std::floor(v)) return false;
    out = uint32_t(v);
    return true;
}

}  // namespace

// The result is owned by _bitmapFonts and stays valid until reset. Bad lines and missing entries
// are logged, yet the font is still returned; a file without a "common" line gives null.
const BMFontInfo* FontMetrics::getBitmapFont(const std::string& fntFile) {
    auto it = _bitmapFonts.find(fntFile);
    if (it != _bitmapFonts.end()) return it->second.get();

    auto& files = FileUtils::getInstance();
    std::string path = fntFile.empty() ? std::string() : files.fullPathForFilename(fntFile);
    std::string data = path.empty() ? std::string() : files.getStringFromFile(path);
    std::unique_ptr<BMFontInfo> info;
    if (!data.empty()) {
        info = std::make_unique<BMFontInfo>();
        info->file = path;
        bool sawCommon = false;
        int badLines = 0, lineNo = 0, firstBad = 0;
        // What the file says it holds, to tell a cut-short file from a small one.
        float declaredChars = -1, declaredKernings = -1, declaredPages = -1;
        std::istringstream in(data);
        std::string line;
        while (std::getline(in, line)) {
            ++lineNo;
            // getline leaves the '\r' of a CRLF file, which would spoil the last number on the
            // line.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::string tag;
            auto f = fntFields(line, tag);
            // A bad "page", "char" or "kerning" line is dropped, while "info" and "common" keep
            // the values that could be read.
            bool bad = f.count("\x01stray") != 0;
            if (tag == "info") {
                // The size may be written negative in a .fnt; -32 reads as 32.
                info->size = std::fabs(num(f, "size", &bad));
            } else if (tag == "common") {
                info->lineHeight = num(f, "lineHeight", &bad);
                info->base = num(f, "base", &bad);
                info->scaleW = num(f, "scaleW", &bad);
                info->scaleH = num(f, "scaleH", &bad);
                if (f.count("pages")) declaredPages = num(f, "pages", &bad);
                sawCommon = true;
            } else if (tag == "chars" || tag == "kernings") {
                if (!f.count("count")) bad = true;
                (tag == "chars" ? declaredChars : declaredKernings) = num(f, "count", &bad);
            } else if (tag == "page") {
                float id = num(f, "id", &bad);
                if (!bad && id >= 0 && id < 256) {
                    auto page = size_t(id);
                    // Ids may come in any order or leave gaps: id 2 first makes three entries, the
                    // first two empty. The limit of 256 bounds this growth.
                    if (info->pages.size() <= page) info->pages.resize(page + 1);
                    info->pages[page] = f["file"];
                } else {
                    bad = true;
                }
            } else if (tag == "char") {
                BMGlyph g;
                g.x = num(f, "x", &bad);
                g.y = num(f, "y", &bad);
                g.width = std::max(0.0f, num(f, "width", &bad));
                g.height = std::max(0.0f, num(f, "height", &bad));
                g.xoffset = num(f, "xoffset", &bad);
                g.yoffset = num(f, "yoffset", &bad);
                g.xadvance = num(f, "xadvance", &bad);
                float page = num(f, "page", &bad);
                g.page = page >= 0 && page < 256 ? int(page) : 0;
                uint32_t id = 0;
                if (charId(f, "id", id) && !bad) info->glyphs[id] = g;
                else bad = true;
            } else if (tag == "kerning") {
                uint32_t first = 0, second = 0;
                float amount = num(f, "amount", &bad);
                if (charId(f, "first", first) && charId(f, "second", second) && !bad)
                    info->kerning[{first, second}] = amount;
                else
                    bad = true;
            } else if (!tag.empty()) {
                bad = true;  // no such line in a text .fnt
            }
            if (bad && badLines++ == 0) firstBad = lineNo;
        }
        if (badLines > 0)
            log("FontMetrics: %s has %d bad lines (first: line %d), skipped", fntFile.c_str(), badLines, firstBad);
        // Empty names are padding for absent ids, so they do not count as pages read.
        auto pagesRead = float(std::count_if(info->pages.begin(), info->pages.end(),
                                             [](const std::string& p) { return !p.empty(); }));
        if (info->glyphs.empty() ||
            (declaredChars >= 0 && float(info->glyphs.size()) < declaredChars) ||
            (declaredKernings >= 0 && float(info->kerning.size()) < declaredKernings) ||
            (declaredPages >= 0 && pagesRead < declaredPages))
            log("FontMetrics: %s holds fewer characters, kernings or pages than it declares (cut short?)",
                fntFile.c_str());
        if (!info->pages.empty()) info->pageFile = info->pages[0];
        // Pages sit beside their .fnt as a rule; the search paths are the
        // second chance. An unresolved name is kept so the texture cache can
        // still stand a placeholder in for it.
        std::string folder;
        // The slash stays with the folder, so "a/b/x.fnt" gives "a/b/" and the page name can be
        // appended directly.
        if (size_t slash = path.find_last_of('/'); slash != std::string::npos) folder = path.substr(0, slash + 1);
        for (const std::string& page : info->pages) {
            std::string full;
            if (!page.empty()) {
                if (!FileUtils::isAbsolutePath(page) && files.isFileExist(folder + page)) full = folder + page;
                else full = files.fullPathForFilename(page);
            }
            // One path is added per page, blank ones too, so that pagePaths and pages share their
            // index.
            info->pagePaths.push_back(full.empty() ? page : full);
        }
        if (!sawCommon) {
            log("FontMetrics: %s is not a text .fnt file", fntFile.c_str());
            info.reset();
        }
    } else if (_loggedMissing.insert(fntFile).second) {
        log("FontMetrics: bitmap font %s not found or empty, using the system font", fntFile.c_str());
    }
    // Taken before the move, which empties `info` but leaves the object at the same address.
    const BMFontInfo* result = info.get();
    _bitmapFonts[fntFile] = std::move(info);
    return result;
}

// Sums pen advances, not glyph rectangles. With advances 10 and 9 and a kerning of -2 for the
// pair, the line is 17 wide. A character the font lacks adds no advance but still counts as the
// previous one for kerning.
float FontMetrics::bitmapLineWidth(const BMFontInfo& font, const std::string& line) const {
    float w = 0;
    uint32_t prev = 0;
    for (uint32_t cp : decodeUtf8(line)) {
        if (const BMGlyph* g = font.glyph(cp)) w += g->xadvance;
        if (prev) w += font.kerningAmount(prev, cp);
        prev = cp;
    }
    return w;
}

}  // namespace eng
