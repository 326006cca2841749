#include "page/page_font_files.h"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <string>

namespace {

// The page font's faces (MappedFont's for the page face, then its Chinese fallback) and
// where fonts-noto-cjk and fonts-arphic-uming install them. Whole folders, so that every
// weight installed beside a face is there as it is with the system's configuration.
struct FaceFile {
    const char* family;
    const char* folder;
    const char* file;
};

constexpr FaceFile kPageFaces[] = {
    {"Noto Serif CJK TC", "/usr/share/fonts/opentype/noto", "NotoSerifCJK-Regular.ttc"},
    {"AR PL UMing TW", "/usr/share/fonts/truetype/arphic", "uming.ttc"},
};

// The system's font caches and the user's, as the system's configuration names them: a
// folder fontconfig finds no cache for it reads font by font.
constexpr const char* kCacheFolders = "<cachedir>/var/cache/fontconfig</cachedir><cachedir prefix=\"xdg\">fontconfig</cachedir>";

bool IsFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool HasFamily(FcConfig* config, const char* family) {
    FcPattern* pattern = FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, family, nullptr);
    FcObjectSet* properties = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* fonts = pattern && properties ? FcFontList(config, pattern, properties) : nullptr;
    const bool found = fonts && fonts->nfont > 0;
    if (fonts) FcFontSetDestroy(fonts);
    if (properties) FcObjectSetDestroy(properties);
    if (pattern) FcPatternDestroy(pattern);
    return found;
}

}  // namespace

bool UsePageFontFilesAlone() {
    std::string xml = "<?xml version=\"1.0\"?><fontconfig>";
    for (const FaceFile& face : kPageFaces) {
        if (!IsFile(std::string(face.folder).append("/").append(face.file))) return false;
        xml.append("<dir>").append(face.folder).append("</dir>");
    }
    xml.append(kCacheFolders).append("</fontconfig>");
    FcConfig* config = FcConfigCreate();
    if (!config) return false;
    bool ready = FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.c_str()), FcFalse) &&
                 FcConfigBuildFonts(config);
    for (const FaceFile& face : kPageFaces) ready = ready && HasFamily(config, face.family);
    ready = ready && FcConfigSetCurrent(config);
    FcConfigDestroy(config);  // the current configuration keeps its own hold
    return ready;
}
