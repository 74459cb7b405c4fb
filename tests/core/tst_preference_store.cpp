/*
 * Exercises PreferenceStore, a per-directory store of typed preferences kept in a preferences.json
 * file. Each slot makes a fresh QTemporaryDir, opens a store on it, and checks results either on
 * the same object or on a second store opened on the same directory, which can only know what
 * reached the file. The data-driven slots pair a _data method that adds columns and rows with a
 * body that QFETCHes them, and Qt Test runs the body once per row. Fault cases are set up by
 * writing or replacing files before the store opens them or before it writes.
 */
#include "core/app_error.h"
#include "core/preference_store.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent/QtConcurrentRun>

class TestPreferenceStore : public QObject {
    Q_OBJECT

private slots:
    // Text and integer entries are kept apart. A typed getter throws AppError on a key of the
    // other kind rather than converting it, while a missing key gives std::nullopt, not an error.
    void keepsTextAndIntegerApart() {
        QTemporaryDir dir;
        PreferenceStore store(dir.path());
        store.setString(QStringLiteral("mysql_host"), QStringLiteral("10.0.0.5"));
        store.setInt(QStringLiteral("mysql_port"), 3308);

        QCOMPARE(store.getString(QStringLiteral("mysql_host")), QStringLiteral("10.0.0.5"));
        QCOMPARE(store.getInt(QStringLiteral("mysql_port")), 3308);
        QCOMPARE(store.getString(QStringLiteral("absent")), std::nullopt);
        QVERIFY_THROWS_EXCEPTION(AppError, store.getInt(QStringLiteral("mysql_host")));
        QVERIFY_THROWS_EXCEPTION(AppError, store.getString(QStringLiteral("mysql_port")));
    }

    // The inner block destroys the first store before the directory is reopened, so every value
    // checked afterwards must have come back from the file.
    void survivesRestartWithTypes() {
        QTemporaryDir dir;
        {
            PreferenceStore store(dir.path());
            // "3308" is stored as text on purpose: after reopening it must still read as text and
            // not as an integer.
            store.setString(QStringLiteral("mysql_port"), QStringLiteral("3308"));
            store.setInt(QStringLiteral("mysql_timeout"), 25);
            // 9,007,199,254,740,993 is 2^53 + 1, the first integer a double cannot hold exactly
            // (it rounds to ...992), so passing it through a double would change its last digit.
            store.setInt(QStringLiteral("beyond_a_double"), 9'007'199'254'740'993);
            // The non-ASCII letter checks that text keeps its encoding through the file.
            store.setString(QStringLiteral("user_rif"), QStringLiteral("V-123 ñ"));
            store.setString(QStringLiteral("gone"), QStringLiteral("x"));
            // Removal must reach the file too; after reopening, contains must be false.
            store.remove(QStringLiteral("gone"));
        }
        const PreferenceStore reopened(dir.path());
        QCOMPARE(reopened.getString(QStringLiteral("mysql_port")), QStringLiteral("3308"));
        QCOMPARE(reopened.getInt(QStringLiteral("mysql_timeout")), 25);
        QCOMPARE(reopened.getInt(QStringLiteral("beyond_a_double")), 9'007'199'254'740'993);
        QCOMPARE(reopened.getString(QStringLiteral("user_rif")), QStringLiteral("V-123 ñ"));
        QVERIFY(!reopened.contains(QStringLiteral("gone")));
    }

    // Every row uses a fallback of 3306. "33o6" has a letter o in it, so the whole text must fail
    // to parse, rather than a numeric prefix being read as 33.
    void getIntSafe_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("integer") << QVariant(qint64(3308)) << qint64(3308);
        QTest::newRow("text seeded at first start")
            << QVariant(QStringLiteral("3308")) << qint64(3308);
        QTest::newRow("text not a number") << QVariant(QStringLiteral("abc")) << qint64(3306);
        QTest::newRow("text with letters mixed in")
            << QVariant(QStringLiteral("33o6")) << qint64(3306);
        QTest::newRow("absent") << QVariant() << qint64(3306);
    }

    void getIntSafe() {
        QFETCH(QVariant, stored);
        QFETCH(qint64, expected);
        QTemporaryDir dir;
        PreferenceStore store(dir.path());
        // A text row is stored with setString, an integer row with setInt, and the invalid
        // QVariant of the "absent" row stores nothing.
        if (stored.typeId() == QMetaType::QString)
            store.setString(QStringLiteral("mysql_port"), stored.toString());
        else if (stored.isValid())
            store.setInt(QStringLiteral("mysql_port"), stored.toLongLong());
        // Unlike getInt, getIntSafe accepts numeric text and gives the fallback instead of
        // throwing.
        QCOMPARE(store.getIntSafe(QStringLiteral("mysql_port"), 3306), expected);
    }

    // A corrupt file is kept for inspection, owner-only and without any password it held.
    void corruptFileIsSetAsideWithoutPasswords_data() {
        // Each broken file except "not json" holds a mysql_password value, cut off or inside
        // invalid JSON.
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("truncated") << QByteArray("{\"text\": {\"mysql_password\": \"s3cr3t ñ\",");
        QTest::newRow("cut inside the password")
            << QByteArray("{\"text\": {\"mysql_host\": \"db\", \"mysql_password\": \"s3cr3t ñ");
        QTest::newRow("escaped quote") << QByteArray("{\"mysql_password\":\"s3cr3t\\\" x\" ");
        QTest::newRow("not json") << QByteArray("{ not json");
    }

    void corruptFileIsSetAsideWithoutPasswords() {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("preferences.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();

        // Opening over a corrupt file gives an empty store and leaves the content in
        // preferences.json.corrupt.
        PreferenceStore store(dir.path());
        QVERIFY(!store.contains(QStringLiteral("mysql_host")));
        QFile aside(dir.filePath(QStringLiteral("preferences.json.corrupt")));
        QVERIFY(aside.open(QIODevice::ReadOnly));
        const QByteArray kept = aside.readAll();
        QVERIFY2(!kept.contains("s3cr3t"), kept.constData());
        // The key name stays in the kept copy exactly when the original had it; only the value is
        // dropped.
        QCOMPARE(kept.contains("mysql_password"), content.contains("mysql_password"));
        // Masking out the owner and user read/write bits leaves any group, other or execute bit,
        // and the result must be empty.
        QCOMPARE(aside.permissions() &
                     ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
                 QFile::Permissions());
    }

    // The "profile" directory does not exist beforehand. After the first write, both the directory
    // and its file must grant nothing to group or others.
    void profileIsPrivateToItsOwner() {
        QTemporaryDir dir;
        const QString profile = dir.filePath(QStringLiteral("profile"));
        PreferenceStore store(profile);
        store.setString(QStringLiteral("user_rif"), QStringLiteral("V1"));
        const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                            QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(QFile::permissions(profile) & others, QFile::Permissions());
        QCOMPARE(QFile::permissions(dir.filePath(QStringLiteral("profile/preferences.json"))) &
                     others,
                 QFile::Permissions());
    }

    // A file this process cannot open gives the defaults, with a warning, and stays as it is.
    void unopenableFileGivesDefaultsAndIsKept() {
        QTemporaryDir dir;
        // A directory in its place: no process, root included, opens it as a file.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("preferences.json")));
        PreferenceStore store(dir.path());
        QVERIFY(!store.contains(QStringLiteral("mysql_host")));
        // Unlike corrupt content, the entry is neither removed nor moved aside.
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("preferences.json"))).isDir());
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("preferences.json.corrupt"))));
    }

    // Integer entries as the file may hold them: a number beyond qint64 or no number is an
    // error when read as an integer, and a write elsewhere keeps it as it was.
    void integerEntriesOfTheFile_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QVariant>("expected"); // the integer, or the error's message
        // The out-of-range message ends with the number as a double prints it, which is why 2^63
        // shows as 9223372036854776000 and -1e300 shows as -1e+300.
        const QString outOfRange = QStringLiteral(
            "Número fuera del rango de los enteros en la preferencia \"mysql_port\": ");
        QTest::newRow("qint64 maximum")
            << QByteArray("9223372036854775807") << QVariant(std::numeric_limits<qint64>::max());
        QTest::newRow("qint64 minimum")
            << QByteArray("-9223372036854775808") << QVariant(std::numeric_limits<qint64>::min());
        // The fraction is truncated toward zero: 3308.9 gives 3308.
        QTest::newRow("fraction truncated") << QByteArray("3308.9") << QVariant(qint64(3308));
        QTest::newRow("2^63") << QByteArray("9223372036854775808")
                              << QVariant(outOfRange + QStringLiteral("9223372036854776000"));
        QTest::newRow("huge") << QByteArray("-1e300")
                              << QVariant(outOfRange + QStringLiteral("-1e+300"));
        // A quoted "3308" under "integer" is a JSON string, so reading it as an integer is a type
        // error.
        QTest::newRow("text") << QByteArray("\"3308\"")
                              << QVariant(QStringLiteral(
                                     "La preferencia \"mysql_port\" no es de tipo entero"));
    }

    void integerEntriesOfTheFile() {
        QFETCH(QByteArray, stored);
        QFETCH(QVariant, expected);
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("preferences.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The row's bytes go into the file verbatim as the value of mysql_port in the "integer"
        // section.
        file.write(R"({"text": {}, "integer": {"mysql_port": )" + stored + "}}");
        file.close();

        PreferenceStore store(dir.path());
        // Writing another key rewrites the file. The reopened store then shows whether mysql_port
        // survived that rewrite unchanged.
        store.setString(QStringLiteral("mysql_host"), QStringLiteral("10.0.0.5"));
        PreferenceStore reopened(dir.path());
        // Both the store that loaded the file and the one that reads the rewritten file must give
        // the same answers.
        for (const PreferenceStore *read : {&store, &reopened}) {
            QVERIFY(read->contains(QStringLiteral("mysql_port")));
            if (expected.typeId() == QMetaType::LongLong) {
                QCOMPARE(read->getInt(QStringLiteral("mysql_port")), expected.toLongLong());
                continue;
            }
            try {
                read->getInt(QStringLiteral("mysql_port"));
                QFAIL("read as an integer");
            } catch (const AppError &error) {
                QCOMPARE(error.message(), expected.toString());
            }
            // Where getInt throws, getIntSafe gives the fallback instead.
            QCOMPARE(read->getIntSafe(QStringLiteral("mysql_port"), 3306), 3306);
        }
    }

    void failedWriteKeepsPreviousValue() {
        QTemporaryDir dir;
        PreferenceStore store(dir.filePath(QStringLiteral("profile")));
        store.setString(QStringLiteral("mysql_host"), QStringLiteral("a"));
        // Replace the profile directory by a file: the next write cannot land.
        QVERIFY(QDir(dir.filePath(QStringLiteral("profile"))).removeRecursively());
        // A plain file named "profile" stands where the directory was.
        QFile blocker(dir.filePath(QStringLiteral("profile")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        QVERIFY_THROWS_EXCEPTION(
            AppError, store.setString(QStringLiteral("mysql_host"), QStringLiteral("b")));
        // The value in memory stays "a" after the failed write.
        QCOMPARE(store.getString(QStringLiteral("mysql_host")), QStringLiteral("a"));
    }

    void readsWhileAnotherThreadWrites() {
        QTemporaryDir dir;
        PreferenceStore store(dir.path());
        store.setInt(QStringLiteral("counter"), 0);
        // A second thread sets counter to 1 through 200 while this thread reads it.
        auto writer = QtConcurrent::run([&store] {
            for (int i = 1; i <= 200; ++i)
                store.setInt(QStringLiteral("counter"), i);
        });
        qint64 last = 0;
        while (!writer.isFinished()) {
            // An absent key gives -1, which is below any earlier reading and fails the check.
            const qint64 now = store.getInt(QStringLiteral("counter")).value_or(-1);
            QVERIFY(now >= last); // never torn, never going back
            last = now;
        }
        // A fresh store on the same directory sees 200, so the last write reached the file.
        QCOMPARE(PreferenceStore(dir.path()).getInt(QStringLiteral("counter")), 200);
    }
};

// QTEST_GUILESS_MAIN provides main() without a GUI application. The .moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestPreferenceStore)
#include "tst_preference_store.moc"
