// The windows load their pictures by these resource paths; each must be there at its size.
#include <QImage>
#include <QTest>

class TestPictures : public QObject
{
    Q_OBJECT

private slots:
    void pictureIsBuiltIn_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");

        QTest::newRow("logo") << ":/pictures/logo.png" << QSize(80, 80);
        QTest::newRow("transmitter") << ":/pictures/transmitter.png" << QSize(100, 160);
        // One square icon per edge, named by that edge: 48 gives vantiro-programmer-48.png at 48
        // by 48, and the path is also the row's name.
        for (const int edge : {16, 22, 24, 32, 48, 64, 128}) {
            const QString path = QStringLiteral(":/pictures/vantiro-programmer-%1.png").arg(edge);
            QTest::newRow(qPrintable(path)) << path << QSize(edge, edge);
        }
    }

    void pictureIsBuiltIn()
    {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        // Checked first, so a missing resource fails with its path rather than as a wrong size.
        QVERIFY2(QFile::exists(path), qPrintable(path));
        QCOMPARE(QImage(path).size(), size);
    }
};

// A QCoreApplication is enough to load images from resources.
QTEST_GUILESS_MAIN(TestPictures)
#include "tst_pictures.moc"
