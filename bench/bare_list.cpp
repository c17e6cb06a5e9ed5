// The yardstick of the start-up measurement: a bare Qt window listing the lines of a UTF-8 file
// (none: an empty list), built with the same compiler and Qt as the program.
// Usage: bare_list TITLE [LINES-FILE] [--no-uniform]
#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QStringList>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    QListWidget list;
    list.setWindowTitle(args.value(1, QStringLiteral("bare list")));
    list.setUniformItemSizes(!args.contains(QStringLiteral("--no-uniform")));
    if (args.size() > 2 && !args.at(2).startsWith(QStringLiteral("--"))) {
        QFile file(args.at(2));
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        list.addItems(lines);
    }
    list.resize(770, 530);
    list.show();
    return QApplication::exec();
}
