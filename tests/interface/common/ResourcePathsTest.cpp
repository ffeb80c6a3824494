// Every ":/" resource the code, the forms and the style sheets name is compiled
// into the program: a missing picture shows nothing and no one is told.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QRegularExpression>

#include "FileContents.h"
#include "deck/PerformanceResources.h"
#include "mapping/MappingResources.h"
#include "preview/PanelResources.h"

namespace {

namespace fs = std::filesystem;

// A resource path as a literal: after a quote, an opening bracket (style sheet
// url) or a form tag, up to the closing quote, bracket, tag or space.
const QRegularExpression kResourcePath(R"re(["'(>](:/[^"')<\s]*))re");
// A QString::arg placeholder: the part of the name made at run time.
const QRegularExpression kPlaceholder("%\\d");

// Whether the path is in the resources. A name with placeholders is resolved as
// far as the text goes: some resource in its folder must fit the pattern.
bool inResources(const QString& path) {
    const qsizetype placeholder = path.indexOf(kPlaceholder);
    if (placeholder < 0) return QFileInfo::exists(path);
    const qsizetype slash = path.lastIndexOf('/', placeholder);
    const QString folder = path.left(slash), name = path.mid(slash + 1);
    if (name.contains('/')) return QFileInfo(folder).isDir();
    QStringList pieces = name.split(kPlaceholder);
    for (QString& piece : pieces) piece = QRegularExpression::escape(piece);
    const QString pattern = pieces.join(".+");
    const QRegularExpression fits(QRegularExpression::anchoredPattern(pattern));
    for (const QString& entry : QDir(folder).entryList(QDir::Files))
        if (fits.match(entry).hasMatch()) return true;
    return false;
}

TEST(ResourcePathsTest, EveryResourceNamedInCodeFormsAndStyleSheetsIsCompiledIn) {
    // The test program's main registers the main resources; the areas
    // register theirs when their first widget is made.
    MappingResources::init();
    ensurePerformanceResources();
    PanelResources::init();

    const std::set<std::string> scanned = {".cpp", ".h", ".ui", ".qss"};
    std::map<std::string, int> namedIn;  // paths found per kind of file
    std::map<QString, std::string> missing;
    for (const char* root : {"src", "engine"}) {
        const fs::path folder = fs::path(LUMIVANE_SOURCE_DIR) / root;
        if (!fs::exists(folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            const std::string kind = entry.path().extension().string();
            if (!entry.is_regular_file() || !scanned.count(kind)) continue;
            const QString text = QString::fromStdString(readFile(entry.path().string()));
            for (const QRegularExpressionMatch& m : kResourcePath.globalMatch(text)) {
                ++namedIn[kind];
                const QString path = m.captured(1);
                if (!inResources(path))
                    missing.emplace(path, fs::relative(entry.path(), LUMIVANE_SOURCE_DIR).string());
            }
        }
    }

    for (const char* kind : {".cpp", ".ui", ".qss"})
        EXPECT_GT(namedIn[kind], 0) << "no resource path found in any " << kind << " file: the scan is broken";
    std::string list;
    for (const auto& [path, file] : missing) list += "\n  " + path.toStdString() + "  (" + file + ")";
    EXPECT_TRUE(missing.empty()) << "named but not in any resource file:" << list;
}

}  // namespace
