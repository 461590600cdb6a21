// A desktop entry as anyone who can write into an application folder may leave it.
// Invariants: only UTF-8 text within the size cap is accepted; every value read back is text
// (no NUL); the Exec line's program is one of its split arguments; quoting an argument and
// splitting it again gives it back.
#include "desktopfile/DesktopEntry.h"
#include "desktopfile/DesktopExec.h"

#include <cstdlib>

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

bool isText(const QString& s) { return !s.contains(QChar(0)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<DesktopEntry> entry = DesktopEntry::parse(bytes);
    if (!entry)
        return 0;
    check(bytes.size() <= DesktopEntry::maxFileSize);
    check(isUtf8Text(bytes));
    for (const char* key : {"Type", "Name", "Exec", "TryExec", "StartupWMClass", "Icon"})
        if (const auto value = entry->string(key))
            check(isText(*value));
    for (const char* locale : {"de_DE.UTF-8@euro", "C", "sr@latin"})
        if (const auto value = entry->localeString("Name", QString::fromLatin1(locale)))
            check(isText(*value));
    for (const QString& item : entry->stringList("OnlyShowIn"))
        check(isText(item));
    entry->boolean("NoDisplay");

    const QString exec = entry->string("Exec").value_or(QString());
    const QString program = execProgram(exec);
    if (const auto args = splitExecArguments(exec)) {
        check(program.isEmpty() || args->contains(program));
        for (const QString& arg : *args) {
            if (arg.contains(u'%') || arg.isEmpty())
                continue;  // field codes are the launcher's, not ours to round-trip
            const auto again = splitExecArguments(quoteExecArgument(arg));
            check(again && again->size() == 1 && again->first() == arg);
        }
    }
    return 0;
}
