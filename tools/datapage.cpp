// Writes the manual page of the command data file, vrk740-data(5), from the item catalogue, so the page
// lists exactly the keys, codes, ranges and values that reading takes.
#include "base/Header.h"
#include "customization/CustomizationItem.h"
#include "customization/ItemEntryText.h"

#include <QFile>
#include <QTextStream>

namespace {

// Text for roff: backslashes and hyphens escaped, and no line may begin with a control character.
QString roff(QString text) {
    // Backslashes go first: "-35" becomes "\-35", while the other order would escape the backslash
    // just added and print it.
    text.replace(QLatin1Char('\\'), QStringLiteral("\\e")).replace(QLatin1Char('-'), QStringLiteral("\\-"));
    // At the start of a line roff takes a dot or an apostrophe as a request; "\&" prints nothing
    // but moves the character off the first place.
    if (text.startsWith(QLatin1Char('.')) || text.startsWith(QLatin1Char('\'')))
        text.prepend(QStringLiteral("\\&"));
    return text;
}

// Builds the whole page in memory. The fixed text is written with its roff escapes in place, so
// only captions and values from the catalogue pass through roff(). The number of items in the
// description is typed text, while the list of keys follows TransferableItems; a change to the
// items has to touch both.
QString page() {
    QString text;
    QTextStream out(&text);
    out << ".TH VRK740\\-DATA 5 \"December 2026\" \"vrk740-customizer " << Version::Major << '.' << Version::Minor
        << "\" \"File Formats\"\n"
        << ".SH NAME\nvrk740\\-data \\- command data files (.K74) of the VR\\-K740 customization tool\n"
        << ".SH DESCRIPTION\n"
           "A command data file holds one set of the 28 memory\\-switch items of a VR\\-K740, VR\\-K741 or VR\\-K743 "
           "printer. The window saves and loads them in the folder\n.I CmdData\nof its working folder as\n"
           ".IR NAME .K74;\n.BR vrk740ctl (1)\nreads them by path or by data set name.\n"
        << ".PP\nThe file is text. Its first line is the header: the tag\n.B VRK740TL\n"
           "(only the first eight characters are read), then two blanks and the date and time of writing. Every "
           "further line of the first 90 after it that has the form\n.IB Key = value\n"
           "sets one item; keys and values are compared in ASCII upper case, blanks around them are left out, "
           "section lines (\\fB<\\fR...) and other lines are passed over. Lines may end with CR LF, LF or CR.\n"
        << ".PP\nA value is the number the file stores (a list item's entry number, counted from 0, or the "
           "adjustment's number), or the item's value as the window shows it, in any letter case, with its blanks "
           "and commas left out if you like:\n.BR CodePage=CP860 ,\n.BR Buzzer=OFF ,\n.BR BaudRate=9600bps ,\n"
           ".BR CutAdjust=\\-35 .\n"
           "The tool writes the stored numbers, and only the items that differ from the VR\\-K740 defaults; "
           "an item a file leaves out takes its default. A key may carry the prefix\n.B Cmd\n"
           "(as in the settings file\n.IR VRK740TL.ini ).\n"
        << ".SH KEYS\nIn the order the tool writes them: the key, the item's code and its caption in the window, "
           "its default and the values it takes.\n";
    // Every code in this list must be known to FindItem(), since the result is used at once.
    for (int code : TransferableItems) {
        const CustomizationItem* item = FindItem(code);
        // Under .TP the next line, the key, becomes the tag and the rest its indented text; .br
        // starts the values on a line of their own. The key is written unescaped, so it must hold
        // no character special to roff.
        out << ".TP\n.B " << item->key << "\nCode " << code << ", \\(lq" << roff(QString::fromLatin1(item->label))
            << "\\(rq in the window; default " << roff(ItemEntryText(code, item->defaultValue))
            << "\n.br\nValues: " << roff(ItemValuesText(code)) << "\n";
    }
    // Between .nf and .fi roff keeps the line breaks, so the sample shows as a file would look.
    out << ".SH EXAMPLE\n.nf\nVRK740TL  05.Mar.2005  14:07:09\nCodePage=3\nBuzzer=OFF\nCutAdjust=\\-35\n.fi\n"
        << ".SH SEE ALSO\n.BR vrk740ctl (1),\n.BR vrk740\\-customizer (1)\n";
    return text;
}

} // namespace

int main(int argc, char* argv[]) {
    // A wrong call ends with 2 and a failed write with 1, so a build can tell them apart.
    if (argc != 2) {
        std::fputs("usage: vrk740-datapage FILE\n", stderr);
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    // QFile buffers what it is given, so a full disk may show only at the flush; without that
    // check the program could report success for a cut-off page.
    if (!file.open(QIODevice::WriteOnly) || file.write(page().toUtf8()) < 0 || !file.flush())
        return 1;
    return 0;
}
