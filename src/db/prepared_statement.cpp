#include "db/prepared_statement.h"

#include "core/app_error.h"
#include "db/text_arena.h"

#include <QScopeGuard>
#include <algorithm>

namespace {

constexpr unsigned binaryCharset = 63;

// Owns the buffers a MYSQL_BIND array points into; sized up front so pointers stay valid.
struct ParameterBinding {
    explicit ParameterBinding(const std::vector<Value> &values)
        : binds(values.size()) {
        texts.reserve(values.size());
        times.reserve(values.size());
        integers.reserve(values.size());
        reals.reserve(values.size());
        for (size_t i = 0; i < values.size(); ++i)
            bind(binds[i], values[i]);
    }

    void bind(MYSQL_BIND &target, const Value &value) {
        target = MYSQL_BIND{};
        if (value.isNull()) {
            target.buffer_type = MYSQL_TYPE_NULL;
        } else if (value.holds<qint64>()) {
            target.buffer_type = MYSQL_TYPE_LONGLONG;
            target.buffer = &integers.emplace_back(value.get<qint64>());
        } else if (value.holds<double>()) {
            target.buffer_type = MYSQL_TYPE_DOUBLE;
            target.buffer = &reals.emplace_back(value.get<double>());
        } else if (value.holds<QByteArray>()) {
            bytes(target, MYSQL_TYPE_BLOB, value.get<QByteArray>());
        } else if (value.holds<QDate>()) {
            const QDate date = value.get<QDate>();
            MYSQL_TIME &time = times.emplace_back(MYSQL_TIME{});
            time.year = unsigned(date.year());
            time.month = unsigned(date.month());
            time.day = unsigned(date.day());
            time.time_type = MYSQL_TIMESTAMP_DATE;
            target.buffer_type = MYSQL_TYPE_DATE;
            target.buffer = &time;
        } else if (value.holds<QDateTime>()) {
            const QDateTime moment = value.get<QDateTime>();
            MYSQL_TIME &time = times.emplace_back(MYSQL_TIME{});
            time.year = unsigned(moment.date().year());
            time.month = unsigned(moment.date().month());
            time.day = unsigned(moment.date().day());
            time.hour = unsigned(moment.time().hour());
            time.minute = unsigned(moment.time().minute());
            time.second = unsigned(moment.time().second());
            time.second_part = unsigned(moment.time().msec()) * 1000;
            time.time_type = MYSQL_TIMESTAMP_DATETIME;
            target.buffer_type = MYSQL_TYPE_DATETIME;
            target.buffer = &time;
        } else if (value.holds<Value::Duration>()) {
            const qint64 micros = value.get<Value::Duration>().count();
            const quint64 magnitude = quint64(micros < 0 ? -micros : micros);
            MYSQL_TIME &time = times.emplace_back(MYSQL_TIME{});
            time.neg = micros < 0;
            time.hour = unsigned(magnitude / 3'600'000'000ULL);
            time.minute = unsigned(magnitude / 60'000'000ULL % 60);
            time.second = unsigned(magnitude / 1'000'000ULL % 60);
            time.second_part = magnitude % 1'000'000ULL;
            time.time_type = MYSQL_TIMESTAMP_TIME;
            target.buffer_type = MYSQL_TYPE_TIME;
            target.buffer = &time;
        } else {
            // Texts and decimals travel as UTF-8 text; the server converts decimals exactly.
            bytes(target, MYSQL_TYPE_STRING, value.toText().toUtf8());
        }
    }

    void bytes(MYSQL_BIND &target, enum_field_types type, QByteArray data) {
        QByteArray &stored = texts.emplace_back(std::move(data));
        target.buffer_type = type;
        target.buffer = stored.data();
        target.buffer_length = static_cast<unsigned long>(stored.size());
    }

    std::vector<MYSQL_BIND> binds;
    std::vector<QByteArray> texts;
    std::vector<MYSQL_TIME> times;
    std::vector<long long> integers;
    std::vector<double> reals;
};

// Text columns are read into a buffer of their declared width up to this size; a longer value
// is copied out of the fetched row on its own.
constexpr unsigned long maxColumnBuffer = 1024;

// How a column's values become Values, decided once per result layout.
enum class ColumnKind {
    integer,
    unsignedInteger,
    real,
    date,
    dateTime,
    time,
    decimal,
    bytes,
    text
};

ColumnKind kindOf(const MYSQL_FIELD &field) {
    switch (field.type) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONGLONG:
    case MYSQL_TYPE_YEAR:
        return (field.flags & UNSIGNED_FLAG) ? ColumnKind::unsignedInteger : ColumnKind::integer;
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
        return ColumnKind::real;
    case MYSQL_TYPE_DATE:
        return ColumnKind::date;
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP:
        return ColumnKind::dateTime;
    case MYSQL_TYPE_TIME:
        return ColumnKind::time;
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
        return ColumnKind::decimal;
    default:
        return field.charsetnr == binaryCharset ? ColumnKind::bytes : ColumnKind::text;
    }
}

// What the server said about a column, as far as reading it depends on it.
struct ColumnLayout {
    QByteArray name;
    enum_field_types type;
    unsigned flags;
    unsigned charset;
    unsigned long length;

    explicit ColumnLayout(const MYSQL_FIELD &field)
        : name(field.name, qsizetype(field.name_length))
        , type(field.type)
        , flags(field.flags & UNSIGNED_FLAG)
        , charset(field.charsetnr)
        , length(field.length) {}

    bool describes(const MYSQL_FIELD &field) const {
        return type == field.type && flags == (field.flags & UNSIGNED_FLAG) &&
               charset == field.charsetnr && length == field.length &&
               name == QByteArrayView(field.name, qsizetype(field.name_length));
    }
};

// Result buffers of one column; the fetch writes each row's value into them.
struct ColumnBuffer {
    ColumnKind kind = ColumnKind::text;
    QByteArray data;
    MYSQL_TIME time{};
    long long integer = 0;
    double real = 0;
    unsigned long length = 0;
    my_bool isNull = 0;
    my_bool truncated = 0;
};

void prepareColumn(MYSQL_BIND &bind, ColumnBuffer &buffer, const MYSQL_FIELD &field) {
    bind = MYSQL_BIND{};
    bind.is_null = &buffer.isNull;
    bind.length = &buffer.length;
    bind.error = &buffer.truncated;
    buffer.kind = kindOf(field);
    switch (buffer.kind) {
    case ColumnKind::integer:
    case ColumnKind::unsignedInteger:
        bind.buffer_type = MYSQL_TYPE_LONGLONG;
        bind.buffer = &buffer.integer;
        bind.is_unsigned = buffer.kind == ColumnKind::unsignedInteger;
        break;
    case ColumnKind::real:
        bind.buffer_type = MYSQL_TYPE_DOUBLE;
        bind.buffer = &buffer.real;
        break;
    case ColumnKind::date:
    case ColumnKind::dateTime:
    case ColumnKind::time:
        bind.buffer_type = field.type;
        bind.buffer = &buffer.time;
        break;
    default:
        buffer.data.resize(qsizetype(std::clamp(field.length, 1UL, maxColumnBuffer)));
        bind.buffer_type = MYSQL_TYPE_BLOB;
        bind.buffer = buffer.data.data();
        bind.buffer_length = static_cast<unsigned long>(buffer.data.size());
    }
}

QDate dateOf(const MYSQL_TIME &time) {
    return QDate(int(time.year), int(time.month), int(time.day));
}

} // namespace

struct PreparedStatement::Columns {
    std::vector<ColumnLayout> layout;
    std::shared_ptr<const QStringList> names = std::make_shared<QStringList>();
    std::vector<ColumnBuffer> buffers;
    std::vector<MYSQL_BIND> binds; // pointing into `buffers`
    QByteArray overflow;           // a value longer than its column's buffer
};

PreparedStatement::PreparedStatement(MYSQL *connection, const QString &sql)
    : _handle(mysql_stmt_init(connection))
    , _columns(std::make_unique<Columns>()) {
    if (!_handle)
        throw AppError(QString::fromUtf8(mysql_error(connection)), int(mysql_errno(connection)));
    const QByteArray text = sql.toUtf8();
    if (mysql_stmt_prepare(_handle, text.constData(), static_cast<unsigned long>(text.size()))) {
        const AppError error(QString::fromUtf8(mysql_stmt_error(_handle)),
                             int(mysql_stmt_errno(_handle)));
        mysql_stmt_close(_handle);
        throw error;
    }
}

PreparedStatement::~PreparedStatement() {
    mysql_stmt_close(_handle);
}

ResultSet PreparedStatement::execute(const std::vector<Value> &parameters) {
    if (mysql_stmt_param_count(_handle) != parameters.size())
        throw AppError(QStringLiteral("La sentencia espera %1 parámetros y recibió %2")
                           .arg(mysql_stmt_param_count(_handle))
                           .arg(parameters.size()));
    ParameterBinding binding(parameters);
    if (!parameters.empty() && mysql_stmt_bind_param(_handle, binding.binds.data()))
        fail();
    if (mysql_stmt_execute(_handle))
        fail();

    ResultSet result;
    result.affectedRows = mysql_stmt_affected_rows(_handle);
    result.insertId = mysql_stmt_insert_id(_handle);

    MYSQL_RES *metadata = mysql_stmt_result_metadata(_handle);
    if (!metadata)
        return result;
    const std::unique_ptr<MYSQL_RES, decltype(&mysql_free_result)> metadataGuard(
        metadata, &mysql_free_result);
    const auto freeResult = qScopeGuard([this] { mysql_stmt_free_result(_handle); });
    if (mysql_stmt_store_result(_handle))
        fail();
    const unsigned count = mysql_num_fields(metadata);
    if (count == 0)
        return result;
    bindResult(mysql_fetch_fields(metadata), count);

    // Every value of the result in one block that all its rows share: one allocation for the
    // result instead of one per row.
    auto block = std::make_shared<Row::Block>();
    block->columns = _columns->names;
    std::vector<Value> &values = block->values;
    TextArena texts;
    values.reserve(size_t(mysql_stmt_num_rows(_handle)) * count);
    for (;;) {
        const int status = mysql_stmt_fetch(_handle);
        if (status == MYSQL_NO_DATA)
            break;
        if (status == 1)
            fail();
        // MYSQL_DATA_TRUNCATED: a value longer than its buffer, which bytes() copies whole.
        for (unsigned i = 0; i < count; ++i)
            appendValue(values, i, texts);
    }
    const qsizetype total = qsizetype(values.size());
    const qsizetype width = qsizetype(count);
    result.rows.reserve(total / width);
    std::shared_ptr<const Row::Block> shared = std::move(block);
    for (qsizetype offset = 0; offset < total; offset += width)
        result.rows.emplaceBack(shared, offset);
    return result;
}

void PreparedStatement::fail() {
    AppError error(QString::fromUtf8(mysql_stmt_error(_handle)), int(mysql_stmt_errno(_handle)));
    // A result that failed half-way (a lock wait timeout while reading the rows of a
    // SELECT ... FOR UPDATE) leaves the cached statement expecting more of it: the next
    // execution would wait for packets that never come. Resetting makes it usable again.
    mysql_stmt_reset(_handle);
    throw error;
}

// Makes the buffers fit the result's columns. The server describes them on every
// execution, and a changed table changes them; otherwise the buffers are kept.
void PreparedStatement::bindResult(const MYSQL_FIELD *fields, unsigned count) {
    const bool same = _columns->layout.size() == count &&
                      std::equal(_columns->layout.cbegin(), _columns->layout.cend(), fields,
                                 [](const ColumnLayout &column, const MYSQL_FIELD &field) {
                                     return column.describes(field);
                                 });
    if (!same) {
        _columns->layout = std::vector<ColumnLayout>(fields, fields + count);
        auto names = std::make_shared<QStringList>();
        names->reserve(count);
        for (const ColumnLayout &column : _columns->layout)
            names->append(QString::fromUtf8(column.name));
        _columns->names = std::move(names);
        _columns->buffers = std::vector<ColumnBuffer>(count);
        _columns->binds.assign(count, MYSQL_BIND{});
        for (unsigned i = 0; i < count; ++i)
            prepareColumn(_columns->binds[i], _columns->buffers[i], fields[i]);
    }
    // Cheap, and the library may have dropped the binding when the columns changed.
    if (mysql_stmt_bind_result(_handle, _columns->binds.data()))
        fail();
}

// The bytes of a text, decimal or blob value of the row just fetched.
QByteArrayView PreparedStatement::bytes(unsigned column) {
    const ColumnBuffer &buffer = _columns->buffers[column];
    if (buffer.length <= _columns->binds[column].buffer_length)
        return QByteArrayView(buffer.data.constData(), qsizetype(buffer.length));
    _columns->overflow.resize(qsizetype(buffer.length));
    MYSQL_BIND whole{};
    whole.buffer_type = MYSQL_TYPE_BLOB;
    whole.buffer = _columns->overflow.data();
    whole.buffer_length = buffer.length;
    if (mysql_stmt_fetch_column(_handle, &whole, column, 0))
        fail();
    return _columns->overflow;
}

// Appends the value of `column` in the row just fetched to `values`, constructed in place:
// a result has thousands of values, and moving each one in costs as much as reading it.
void PreparedStatement::appendValue(std::vector<Value> &values, unsigned column, TextArena &texts) {
    const ColumnBuffer &buffer = _columns->buffers[column];
    if (buffer.isNull) {
        values.emplace_back();
        return;
    }
    switch (buffer.kind) {
    case ColumnKind::integer:
        values.emplace_back(qint64(buffer.integer));
        return;
    case ColumnKind::unsignedInteger:
        if (buffer.integer < 0) // above the signed range
            values.emplace_back(
                Value::Decimal{QString::number(static_cast<unsigned long long>(buffer.integer))});
        else
            values.emplace_back(qint64(buffer.integer));
        return;
    case ColumnKind::real:
        values.emplace_back(buffer.real);
        return;
    case ColumnKind::date:
        if (const QDate date = dateOf(buffer.time); date.isValid())
            values.emplace_back(date);
        else
            values.emplace_back(); // zero dates read as NULL
        return;
    case ColumnKind::dateTime:
        if (const QDate date = dateOf(buffer.time); date.isValid())
            values.emplace_back(QDateTime(
                date, QTime(int(buffer.time.hour), int(buffer.time.minute), int(buffer.time.second),
                            int(buffer.time.second_part / 1000))));
        else
            values.emplace_back();
        return;
    case ColumnKind::time: {
        const auto &t = buffer.time;
        const qint64 micros =
            ((qint64(t.day) * 24 + t.hour) * 3600 + t.minute * 60 + t.second) * 1'000'000 +
            qint64(t.second_part);
        values.emplace_back(Value::Duration(t.neg ? -micros : micros));
        return;
    }
    case ColumnKind::decimal:
        values.emplace_back(Value::Decimal{QString::fromLatin1(bytes(column))});
        return;
    case ColumnKind::bytes:
        values.emplace_back(bytes(column).toByteArray());
        return;
    case ColumnKind::text:
        values.emplace_back(texts.fromUtf8(bytes(column)));
        return;
    }
}
