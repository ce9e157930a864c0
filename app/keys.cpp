// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/keys.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QWidget>

#include "app/native_keys.h"

namespace calquino {

namespace {

// A key by the code of its place on the keyboard, or by Qt's key code when the event has none.
quint64 keyId(const QKeyEvent& key) {
    return key.nativeScanCode() != 0 ? (quint64{1} << 32) | key.nativeScanCode()
                                     : static_cast<quint64>(static_cast<quint32>(key.key()));
}

// The same key event marked as a repeat.
std::unique_ptr<QKeyEvent> repeatOf(const QKeyEvent& key) {
    auto marked = std::make_unique<QKeyEvent>(
        key.type(), key.key(), key.modifiers(), key.nativeScanCode(), key.nativeVirtualKey(),
        key.nativeModifiers(), key.text(), true, key.count(), key.device());
    marked->setTimestamp(key.timestamp());
    return marked;
}

// A press of a key that is down counts as a repeat only this soon after the key's last press:
// later, the key's release went to another program, and this is a fresh press.
constexpr quint64 kLongestRepeatGapMs = 2000;

}  // namespace

KeyRepeats::KeyRepeats() {
    wait_.setSingleShot(true);
    wait_.setInterval(kRepeatWaitMs);
    connect(&wait_, &QTimer::timeout, this, [this] {
        // Once more round the event loop, so that a press already queued is seen first.
        QMetaObject::invokeMethod(
            this,
            [this, which = waits_] {
                if (which == waits_ && pending_.release) handOnRelease();
            },
            Qt::QueuedConnection);
    });
    QCoreApplication::instance()->installEventFilter(this);
    // A key pressed in a window that a message box then covers (the box opened on the press
    // itself) never shows its release: Qt drops the events of a window under a modal box. The
    // releases are therefore also watched as the X server sends them, before Qt drops any.
    QCoreApplication::instance()->installNativeEventFilter(this);
    // Windows marks a held key's repeated presses itself (the repeat bit of WM_KEYDOWN) and sends
    // no release between them: the keys go on as Qt gives them there.
    marksPressesOfKeysDown_ = QGuiApplication::platformName() != QLatin1String("windows");
}

bool KeyRepeats::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    // The same code as keyId gives a key with a place; a repeat's press that follows within the
    // pair's gap is still told apart by the release held back (eventFilter).
    for (const quint32 place : releasedKeyPlaces(eventType, message))
        down_.erase((quint64{1} << 32) | place);
    return false;
}

KeyRepeats::~KeyRepeats() = default;

void KeyRepeats::send(QObject* receiver, QKeyEvent& event) {
    const QEvent* previous = sending_;
    sending_ = &event;
    QCoreApplication::sendEvent(receiver, &event);
    sending_ = previous;
}

void KeyRepeats::handOnRelease() {
    const std::unique_ptr<QKeyEvent> release = std::move(pending_.release);
    const QPointer<QObject> receiver = pending_.receiver;
    pending_ = {};
    down_.erase(keyId(*release));
    if (receiver) send(receiver, *release);
}

bool KeyRepeats::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::ApplicationDeactivate) {
        // The keys go to another program now: their releases will not come here.
        if (pending_.release) handOnRelease();
        down_.clear();
        return false;
    }
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || event == sending_ ||
        !watched->isWindowType() || !marksPressesOfKeysDown_)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const quint64 id = keyId(*key);
    if (pending_.release) {
        const QKeyEvent& held = *pending_.release;
        if (type == QEvent::KeyPress && keyId(held) == id && key->timestamp() >= held.timestamp() &&
            key->timestamp() - held.timestamp() <= kRepeatGapMs) {
            // The release was a repeat, and so is this press: both go on marked as such.
            const std::unique_ptr<QKeyEvent> release = repeatOf(held);
            const QPointer<QObject> receiver = pending_.receiver;
            pending_ = {};
            down_[id] = key->timestamp();
            if (receiver) send(receiver, *release);
            send(watched, *repeatOf(*key));
            key->accept();
            return true;
        }
        handOnRelease();  // a real release, handed on before what follows it
    }
    if (type == QEvent::KeyPress) {
        const auto found = down_.find(id);
        const bool repeat =
            key->isAutoRepeat() || (marksPressesOfKeysDown_ && found != down_.end() &&
                                    key->timestamp() - found->second <= kLongestRepeatGapMs);
        down_[id] = key->timestamp();
        if (!repeat || key->isAutoRepeat()) return false;
        send(watched, *repeatOf(*key));
        key->accept();
        return true;
    }
    if (key->isAutoRepeat()) return false;
    if (key->timestamp() == 0) {
        // No timestamp to compare a following press with: handed on at once.
        down_.erase(id);
        return false;
    }
    pending_.release.reset(key->clone());
    pending_.receiver = watched;
    ++waits_;
    wait_.start();
    key->accept();
    return true;
}

namespace {

// A message box's keys: a press is held back until its release, in the box; a key pressed
// before the box opened, and every repeat, does nothing there.
class BoxKeys : public QObject {
public:
    explicit BoxKeys(QMessageBox& box) : box_(box) {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || event == replaying_) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != &box_) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const quint64 id = keyId(*key);
        const auto found = pressed_.find(id);
        if (type == QEvent::KeyPress) {
            if (!key->isAutoRepeat() && found == pressed_.end())
                pressed_.emplace(id, Press{std::unique_ptr<QKeyEvent>(key->clone()), widget});
            key->accept();
            return true;
        }
        // A release that ends no press of the box (or has already ended it, as it goes up to
        // the box from the button that did not take it) does nothing.
        if (key->isAutoRepeat() || found == pressed_.end()) {
            key->accept();
            return true;
        }
        const Press press = std::move(found->second);
        pressed_.erase(found);
        if (press.receiver) {
            const QEvent* previous = replaying_;
            replaying_ = press.event.get();
            QCoreApplication::sendEvent(press.receiver, press.event.get());
            replaying_ = previous;
        }
        return false;
    }

private:
    struct Press {
        std::shared_ptr<QKeyEvent> event;
        QPointer<QWidget> receiver;
    };
    QMessageBox& box_;
    std::unordered_map<quint64, Press> pressed_;
    const QEvent* replaying_ = nullptr;
};

}  // namespace

int runBox(QMessageBox& box) {
    // Windows marks the repeats of a held key itself, and Wine's keys do not go through the box
    // as the rule below expects: there the box runs as Qt makes it.
    if (QGuiApplication::platformName() == QLatin1String("windows")) return box.exec();
    const BoxKeys keys(box);
    return box.exec();
}

}  // namespace calquino
