#pragma once

#include "app/screen.h"

#include <QCamera>
#include <QImage>
#include <QMediaCaptureSession>
#include <memory>

class QVideoFrame;

// Reads one code with the device's back camera and closes with its text; going back returns
// nothing. Where the device has no usable camera it says so, and on a desktop a picture of the
// code can be chosen instead. The camera runs only while this screen is open.
class ScannerScreen : public Screen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the comanda import")
    Q_PROPERTY(bool cameraActive READ cameraActive NOTIFY cameraChanged)
    Q_PROPERTY(QString cameraProblem READ cameraProblem NOTIFY cameraChanged)
    Q_PROPERTY(bool canChooseImage READ canChooseImage CONSTANT)

public:
    explicit ScannerScreen(AppShell &shell);
    ~ScannerScreen() override;

    QString title() const override { return QStringLiteral("Apuntar al QR del Cliente"); }
    QUrl view() const override {
        return QUrl(QStringLiteral("qrc:/Restaurante/Scanner/ScannerView.qml"));
    }

    // The camera is there and working.
    bool cameraActive() const { return _camera && _cameraProblem.isEmpty(); }
    // Why there is no picture, in words for the operator; empty while the camera works.
    QString cameraProblem() const { return _cameraProblem; }
    // Desktops choose a picture file; tablets and phones use their camera.
    static bool canChooseImage();

    // The view's video output: the camera's frames go there, and each one is read while no
    // other is being read.
    Q_INVOKABLE void attachOutput(QObject *videoOutput);
    // A picture of the code chosen by the operator, read like a camera frame.
    Q_INVOKABLE void readImageFile(const QUrl &file);

    // A code's text was read: the first one closes the screen with it; an empty text, or any
    // read after the first, is ignored.
    void takeCode(const QString &text);

signals:
    void cameraChanged();

private:
    void _frameArrived(const QVideoFrame &frame);
    // Reads `image` off the interface thread. A chosen picture without a code says so; a camera
    // frame without one simply waits for the next.
    QCoro::Task<> _read(QImage image, bool chosenByHand);
    void _releaseCamera();

    // Only with a camera: the media backend is not started for nothing.
    std::unique_ptr<QMediaCaptureSession> _session;
    std::unique_ptr<QCamera> _camera;
    QString _cameraProblem;
    bool _reading = false;
    bool _done = false;
};
