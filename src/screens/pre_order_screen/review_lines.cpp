/*
 * Keeps the review's lines and the rules on extras. Cart items get ids local to the screen. Each
 * extra (a line whose notes start with the extra prefix) is tied to a main line of the same diner
 * whose article name its note repeats. A main line's notes gain or lose an "Extra: " mention. The
 * quantity parser bounds what the edit dialog hands back.
 */
#include "screens/pre_order_screen/review_lines.h"

#include <QStringList>
#include <algorithm>

namespace {
const QString extraPrefix = QStringLiteral("Extra para:");
const QString extraMention = QStringLiteral("Extra: ");
const QString noteSeparator = QStringLiteral(". ");

// A candidate must not itself be an extra, must belong to the same diner, and its article's extra
// note must equal the extra's notes exactly; an extra with further text appended matches nothing
// and stays unattached.
bool isMainLineFor(const ReviewLine &line, const CartItem &extra) {
    return !isExtraNote(line.item.notes) && line.item.personId == extra.personId &&
           extraNoteFor(line.item.articulo.desart) == extra.notes;
}
} // namespace

QString extraNoteFor(const QString &parentDesart) {
    return extraPrefix + QLatin1Char(' ') + parentDesart;
}

bool isExtraNote(const QString &notes) {
    return notes.startsWith(extraPrefix);
}

QList<ReviewLine> numberLines(const QList<CartItem> &cart, int &nextId) {
    QList<ReviewLine> lines;
    lines.reserve(cart.size());
    // Every id is assigned before any tie is made, so an extra can be tied to a main line that
    // comes later in the list.
    for (const CartItem &item : cart)
        lines.append({nextId++, item, 0});
    for (qsizetype i = 0; i < lines.size(); ++i) {
        ReviewLine &line = lines[i];
        if (!isExtraNote(line.item.notes))
            continue;
        const auto matches = [&line](const ReviewLine &other) {
            return isMainLineFor(other, line.item);
        };
        // Reverse iterators: crbegin() + (size − i) points at element i − 1, so the search walks
        // back from the line just before the extra; for i = 0 it starts at crend() and finds
        // nothing.
        const auto before =
            std::find_if(lines.crbegin() + (lines.size() - i), lines.crend(), matches);
        if (before != lines.crend()) {
            line.parentId = before->id;
            continue;
        }
        // The first later match is taken only when no earlier main line matched.
        const auto after = std::find_if(lines.cbegin() + i + 1, lines.cend(), matches);
        if (after != lines.cend())
            line.parentId = after->id;
    }
    return lines;
}

QString notesWithExtra(const QString &notes, const QString &extraName) {
    const QString mention = extraMention + extraName;
    // Notes "Sin hielo" with extra "Queso" give "Sin hielo. Extra: Queso"; empty notes give just
    // "Extra: Queso".
    return notes.isEmpty() ? mention : notes + noteSeparator + mention;
}

QString notesWithoutExtra(const QString &notes, const QString &extraName) {
    // A free note may hold ". " too: splitting and joining again leaves it as it was.
    QStringList parts = notes.split(noteSeparator);
    // Only the last mention goes, so an extra mentioned twice still has one mention after a single
    // removal.
    const qsizetype at = parts.lastIndexOf(extraMention + extraName);
    if (at < 0)
        return notes;
    parts.removeAt(at);
    return parts.join(noteSeparator);
}

int typedQuantity(const QString &text, int current) {
    bool ok = false;
    // The text is trimmed and read as a 64-bit number, then clamped: "5000" gives 999, "0" or "-3"
    // gives 1, and "abc" or an empty field keeps current.
    const qlonglong typed = text.trimmed().toLongLong(&ok);
    if (!ok)
        return current;
    return int(std::clamp<qlonglong>(typed, 1, maxQuantity));
}
