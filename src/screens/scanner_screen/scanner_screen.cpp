/*
 * Runs the code scanner: the constructor picks the back camera or the device's default and routes
 * its errors into cameraProblem, and the view's video output later starts it. Each camera frame,
 * or a picture file chosen by the operator, is read by readCode on a worker thread, and _reading
 * drops camera frames while a read runs. The first non-empty text sets _done and closes the screen
 * with it. The camera is released when the screen finishes and again on destruction.
 */
#include "scanner_screen.h"

#include "app/app_shell.h"
#include "code_reader.h"

#include <QCoro/QCoroFuture>
#include <QFileInfo>
#include <QMediaDevices>
#include <QPointer>
#include <QVideoFrame>
#include <QVideoSink>
#include <QtConcurrent>

namespace {
// The back camera, else whichever the device has.
std::optional<QCameraDevice> backCamera() {
    const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
    if (cameras.isEmpty())
        return std::nullopt;
    for (const QCameraDevice &camera : cameras)
        if (camera.position() == QCameraDevice::BackFace)
            return camera;
    // Reached when no camera faces back.
    return QMediaDevices::defaultVideoInput();
}
} // namespace

ScannerScreen::ScannerScreen(AppShell &shell)
    : Screen(shell) {
    // The camera is let go as soon as the screen leaves, not when it is deleted later.
    connect(this, &Screen::finished, this, &ScannerScreen::_releaseCamera);
    const std::optional<QCameraDevice> device = backCamera();
    // Without a camera no capture session is created, so _session and _camera both stay null and
    // attachOutput does nothing.
    if (!device) {
        _cameraProblem = QStringLiteral("Este dispositivo no tiene ninguna cámara.");
        return;
    }
    _camera = std::make_unique<QCamera>(*device);
    connect(_camera.get(), &QCamera::errorOccurred, this,
            [this](QCamera::Error error, const QString &text) {
                // errorOccurred can report NoError; only a real error replaces cameraProblem.
                if (error == QCamera::NoError)
                    return;
                _cameraProblem = QStringLiteral("No se pudo usar la cámara: ") + text;
                emit cameraChanged();
            });
    _session = std::make_unique<QMediaCaptureSession>();
    _session->setCamera(_camera.get());
}

ScannerScreen::~ScannerScreen() {
    _releaseCamera();
}

bool ScannerScreen::canChooseImage() {
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
    return false;
#else
    return true;
#endif
}

void ScannerScreen::attachOutput(QObject *videoOutput) {
    if (!_camera)
        return;
    _session->setVideoOutput(videoOutput);
    // The camera starts only once its frames have a sink to arrive through.
    if (QVideoSink *sink = _session->videoSink())
        connect(sink, &QVideoSink::videoFrameChanged, this, &ScannerScreen::_frameArrived);
    _camera->start();
}

void ScannerScreen::_frameArrived(const QVideoFrame &frame) {
    // One frame at a time: those arriving while one is read are dropped, so a slow reader
    // never piles up work.
    if (_done || _reading || !frame.isValid())
        return;
    _read(frame.toImage(), false);
}

void ScannerScreen::readImageFile(const QUrl &file) {
    // A non-local URL is handed to QImage in its string form.
    const QString path = file.isLocalFile() ? file.toLocalFile() : file.toString();
    const QImage image(path);
    if (image.isNull()) {
        _shell.notices()->show(Notice::warning(
            QStringLiteral("No se pudo abrir la imagen «%1».").arg(QFileInfo(path).fileName())));
        return;
    }
    _read(image, true);
}

QCoro::Task<> ScannerScreen::_read(QImage image, bool chosenByHand) {
    QPointer self(this);
    _reading = true;
    auto read = QtConcurrent::run(readCode, std::move(image));
    const std::optional<QString> text = co_await read;
    if (!self)
        co_return;
    // Cleared only after the read finishes, so camera frames arriving during it stay dropped.
    _reading = false;
    if (text)
        takeCode(*text);
    else if (chosenByHand)
        _shell.notices()->show(Notice::warning(
            QStringLiteral("No se encontró ningún código legible en la imagen elegida.")));
}

void ScannerScreen::takeCode(const QString &text) {
    if (_done || text.isEmpty())
        return;
    _done = true;
    close(text);
}

void ScannerScreen::_releaseCamera() {
    if (_session) {
        _session->setCamera(nullptr);
        _session->setVideoOutput(nullptr);
    }
    if (_camera) {
        _camera->stop();
        _camera.reset(); // the leaving page keeps its last picture: no change is announced
    }
}
