#include "db/text_arena.h"

namespace {
// Large enough that a result's texts need few blocks, small enough that a text kept for long
// keeps little else alive.
constexpr qsizetype blockUnits = 4096;
} // namespace

QString TextArena::fromUtf8(QByteArrayView bytes) {
    if (bytes.isEmpty())
        return QString::fromUtf8(bytes);
    // UTF-8 never decodes to more UTF-16 units than it has bytes; one more for the terminator
    // that a QString's data always has.
    const qsizetype needed = bytes.size() + 1;
    QString::DataPointer &block = _block.data_ptr();
    if (_block.isNull() || _used + needed > block.constAllocatedCapacity()) {
        _block = QString(qMax(blockUnits, needed), Qt::Uninitialized);
        _used = 0;
    }
    // Written through the block's own pointer: data() would copy a block that texts share.
    char16_t *start = block.data() + _used;
    QChar *end = _decoder.appendToBuffer(reinterpret_cast<QChar *>(start), bytes);
    const qsizetype length = reinterpret_cast<char16_t *>(end) - start;
    start[length] = u'\0';
    _used += length + 1;
    QTypedArrayData<char16_t> *header = block.d_ptr();
    header->ref();
    return QString(QString::DataPointer(header, start, length));
}
