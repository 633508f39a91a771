// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Pregonar developers
#include "capture/CameraChoice.h"
#include "capture/DemoSource.h"
#include "capture/MotionDetector.h"
#include "capture/SnapshotWriter.h"
#include "capture/ZoneMask.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// Choices are written with designated initialisers; the members left out keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

// The camera choice file, the demo scene as the detector sees it, and the snapshots.
class TestCaptureCore : public QObject {
    Q_OBJECT

private slots:
    void choiceFile_data() {
        QTest::addColumn<QString>("text"); // null: no file
        QTest::addColumn<CameraChoice>("choice");
        using enum CameraChoice::Kind;
        QTest::addRow("camera with format")
            << "source=camera\r\ndevice=/dev/video2\r\nname=Cámara USB\r\nsize=640x480\r\nfps=30\r\n"
            << CameraChoice{Camera, "/dev/video2", "Cámara USB", {}, {}, {640, 480}, 30};
        QTest::addRow("demo") << "source=demo\r\n" << CameraChoice{.kind = Demo};
        QTest::addRow("network camera")
            << "source=network\r\nurl=http://tienda:clave@10.0.0.5/video.mjpg\r\n"
            << CameraChoice{.kind = Network, .url = "http://tienda:clave@10.0.0.5/video.mjpg"};
        QTest::addRow("light changes counted") << "source=demo\r\nlight=0\r\n"
                                               << CameraChoice{.kind = Demo, .ignoreLightChanges = false};
        QTest::addRow("absurd size ignored") << "source=camera\ndevice=x\nsize=99999x-3\n"
                                             << CameraChoice{.kind = Camera, .device = "x"};
        // The system's camera otherwise.
        for (const char* text : {"source=satellite\n", "\x01\x02 not a choice", "source=file\n",
                                 "source=network\nurl=ftp://x/y\n", (const char*)nullptr})
            QTest::addRow("%s", text ? text : "no file") << QString(text) << CameraChoice{};
    }
    void choiceFile() {
        QFETCH(QString, text);
        QFETCH(CameraChoice, choice);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Pregonar.CAM"));
        QFile file(path);
        if (!text.isNull())
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) && file.flush());
        QCOMPARE(CameraChoice::read(path), choice);
        QVERIFY(choice.write(path)); // what is written reads back the same
        QCOMPARE(CameraChoice::read(path), choice);
    }

    // Pregonar.MSK: 27 lines of 36 points, '.' watched, 'x' ignored; anything else watches all, and says so.
    void zonesFile_data() {
        QTest::addColumn<QByteArray>("text"); // null: no file
        QTest::addColumn<int>("ignored");     // -1: damaged, and everything is watched
        const QByteArray line = QByteArray(36, '.') + "\r\n", corner = "xx" + line.mid(2);
        QTest::addRow("no file") << QByteArray() << 0;
        QTest::addRow("corners, LF, no last end")
            << QByteArray(corner + line.repeated(25) + corner).replace("\r", "").chopped(1) << 4;
        QTest::addRow("26 lines") << corner + line.repeated(25) << -1;
        QTest::addRow("an X") << "X" + corner.mid(1) + line.repeated(26) << -1;
    }
    void zonesFile() {
        QFETCH(QByteArray, text);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Pregonar.MSK"));
        QFile file(path);
        if (!text.isNull())
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) >= 0 && file.flush());
        const LoadedZones loaded = ZoneMask::read(path);
        const int ignored = ZoneMask::Points - loaded.mask.watchedPoints();
        QTEST(loaded.problem.isEmpty() ? ignored : ignored ? -2 : -1, "ignored");
        QVERIFY(loaded.mask.write(path)); // what is written reads back the same
        QVERIFY(ZoneMask::read(path).mask == loaded.mask);
    }

    // --camera: the demo, a network camera, or else a camera by id or name (video files: the sources'
    // test).
    void cameraArgument() {
        using enum CameraChoice::Kind;
        const auto fromArgument = &CameraChoice::fromArgument;
        QCOMPARE(fromArgument("demo"), CameraChoice{.kind = Demo});
        QCOMPARE(fromArgument("rtsp://cam/1"), (CameraChoice{.kind = Network, .url = "rtsp://cam/1"}));
        QCOMPARE(fromArgument("USB"), (CameraChoice{.kind = Camera, .device = "USB", .name = "USB"}));
    }

    // At the design sliders and a 100 ms tick, the demo's walker is a customer and its sensor noise
    // is not.
    void demoSceneAtTheDesignSliders() {
        DemoScene scene;
        MotionDetector detector;
        int triggers[2] = {};                 // while still, while walking
        detector.process(scene.render(0, 0)); // the first frame only becomes the reference
        for (qint64 ms = 100; ms < 2 * DemoScene::PeriodMs; ms += 100) {
            const std::optional<MotionResult> result = detector.process(scene.render(ms, quint32(ms)));
            QVERIFY(result);
            const bool walking =
                !DemoScene::figureAt(ms).isEmpty() || !DemoScene::figureAt(ms - 100).isEmpty();
            triggers[walking] += result->triggers;
        }
        QCOMPARE(triggers[0], 0);
        QVERIFY2(triggers[1] >= 4, qPrintable(QString::number(triggers[1])));
    }

    void snapshotsAtMostOneASecondAndTheNewestKept() {
        QTemporaryDir dir;
        SnapshotWriter writer(dir.path(), "Fotos", 3);
        QImage picture(320, 240, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        const QDateTime start(QDate(2026, 12, 6), QTime(15, 30, 12, 250));
        QVERIFY(writer.offer(picture, start));
        QVERIFY(!writer.offer(picture, start.addMSecs(999)));
        for (int s = 1; s <= 4; ++s)
            QVERIFY(writer.offer(picture, start.addSecs(s)));
        writer.waitForWrites();
        const QStringList kept = QDir(dir.filePath("Fotos")).entryList(QDir::Files, QDir::Name);
        QCOMPARE(kept.join(' '),
                 "Foto-20261206-153014-250.jpg Foto-20261206-153015-250.jpg Foto-20261206-153016-250.jpg");
        QCOMPARE(QImage(dir.filePath("Fotos/" + kept.last())).size(), QSize(320, 240));
    }
};

QTEST_GUILESS_MAIN(TestCaptureCore)
#include "TestCaptureCore.moc"
