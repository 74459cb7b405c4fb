#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

// Decodes the UTF-8 texts of one result into shared blocks: each text is a QString that points
// into a block it shares with the texts decoded before it, so a text costs no allocation of its
// own and the texts of a row lie side by side. A block is freed with the last text in it; a
// text that is changed copies itself out first, as any shared QString does.
class TextArena {
public:
    QString fromUtf8(QByteArrayView bytes);

private:
    QString _block; // keeps the current block allocated while texts are added to it
    qsizetype _used = 0;
    // As QString::fromUtf8: each text on its own, a byte order mark kept as a character.
    QStringDecoder _decoder{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                      QStringDecoder::Flag::ConvertInitialBom};
};
