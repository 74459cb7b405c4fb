#include "core/app_error.h"
#include "core/preference_store.h"

#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent/QtConcurrentRun>

class TestPreferenceStore : public QObject {
    Q_OBJECT

private slots:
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

    void survivesRestartWithTypes() {
        QTemporaryDir dir;
        {
            PreferenceStore store(dir.path());
            store.setString(QStringLiteral("mysql_port"), QStringLiteral("3308"));
            store.setInt(QStringLiteral("mysql_timeout"), 25);
            store.setString(QStringLiteral("user_rif"), QStringLiteral("V-123 ñ"));
            store.setString(QStringLiteral("gone"), QStringLiteral("x"));
            store.remove(QStringLiteral("gone"));
        }
        const PreferenceStore reopened(dir.path());
        QCOMPARE(reopened.getString(QStringLiteral("mysql_port")), QStringLiteral("3308"));
        QCOMPARE(reopened.getInt(QStringLiteral("mysql_timeout")), 25);
        QCOMPARE(reopened.getString(QStringLiteral("user_rif")), QStringLiteral("V-123 ñ"));
        QVERIFY(!reopened.contains(QStringLiteral("gone")));
    }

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
        if (stored.typeId() == QMetaType::QString)
            store.setString(QStringLiteral("mysql_port"), stored.toString());
        else if (stored.isValid())
            store.setInt(QStringLiteral("mysql_port"), stored.toLongLong());
        QCOMPARE(store.getIntSafe(QStringLiteral("mysql_port"), 3306), expected);
    }

    void unreadableFileIsSetAsideNotLost() {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("preferences.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{ not json");
        file.close();

        PreferenceStore store(dir.path());
        QVERIFY(!store.contains(QStringLiteral("mysql_host")));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("preferences.json.corrupt"))));
    }

    void failedWriteKeepsPreviousValue() {
        QTemporaryDir dir;
        PreferenceStore store(dir.filePath(QStringLiteral("profile")));
        store.setString(QStringLiteral("mysql_host"), QStringLiteral("a"));
        // Replace the profile directory by a file: the next write cannot land.
        QVERIFY(QDir(dir.filePath(QStringLiteral("profile"))).removeRecursively());
        QFile blocker(dir.filePath(QStringLiteral("profile")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        QVERIFY_THROWS_EXCEPTION(
            AppError, store.setString(QStringLiteral("mysql_host"), QStringLiteral("b")));
        QCOMPARE(store.getString(QStringLiteral("mysql_host")), QStringLiteral("a"));
    }

    void readsWhileAnotherThreadWrites() {
        QTemporaryDir dir;
        PreferenceStore store(dir.path());
        store.setInt(QStringLiteral("counter"), 0);
        auto writer = QtConcurrent::run([&store] {
            for (int i = 1; i <= 200; ++i)
                store.setInt(QStringLiteral("counter"), i);
        });
        qint64 last = 0;
        while (!writer.isFinished()) {
            const qint64 now = store.getInt(QStringLiteral("counter")).value_or(-1);
            QVERIFY(now >= last); // never torn, never going back
            last = now;
        }
        QCOMPARE(PreferenceStore(dir.path()).getInt(QStringLiteral("counter")), 200);
    }
};

QTEST_GUILESS_MAIN(TestPreferenceStore)
#include "tst_preference_store.moc"
