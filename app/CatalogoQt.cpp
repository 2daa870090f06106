// Texts of Qt's own widgets that Qt's Brazilian Portuguese catalogue lacks and
// the program's catalogue translates: the file types the file chooser names
// (on Windows a folder is a "File Folder"). Listed here so that the
// catalogue's update keeps them.
#include <QtGlobal>

namespace {
[[maybe_unused]] const char* const kTextosDoQt[] = {
    QT_TRANSLATE_NOOP("QAbstractFileIconProvider", "Drive"),
    QT_TRANSLATE_NOOP("QAbstractFileIconProvider", "File"),
    QT_TRANSLATE_NOOP("QAbstractFileIconProvider", "Folder"),
    QT_TRANSLATE_NOOP("QAbstractFileIconProvider", "File Folder"),
    QT_TRANSLATE_NOOP("QAbstractFileIconProvider", "Shortcut"),
    QT_TRANSLATE_NOOP("QAbstractFileIconProvider", "Alias"),
    QT_TRANSLATE_NOOP("QAbstractFileIconProvider", "Unknown"),
};
} // namespace
