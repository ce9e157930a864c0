// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/toolkit.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImageReader>
#include <QPointer>
#include <QProxyStyle>
#include <QThreadPool>
#include <cstdlib>

#include "window/deferred_icon.h"

#ifdef CALQUINO_X11_KEYBOARD
#include <QGuiApplication>
// The keyboard extension's header names a field `explicit`, a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#endif

namespace calquino {

namespace {

// The icons of the message boxes' OK and "Annuler" buttons, as Qt's common style draws them from
// its own PNG pictures when the desktop's icon theme has none, read with the PNG reader alone.
// An empty icon when Qt holds no such pictures.
QIcon buttonIcon(const QString& stem) {
    QIcon icon;
    for (const char* size : {"16", "32", "128"}) {
        QImageReader reader(QStringLiteral(":/qt-project.org/styles/commonstyle/images/") + stem +
                                QLatin1Char('-') + QLatin1String(size) + QStringLiteral(".png"),
                            "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

// The application's own style: the menu bar's and tool bars' overflow icons deferred, and the
// message boxes' button icons read without the image-format plugins.
class ToolkitStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
            // fetched from the style the first time it is drawn or measured; a style replaced
            // since gives no icon
            return deferredIcon([style = QPointer<const QStyle>(baseStyle()), which] {
                return style ? style->standardIcon(which) : QIcon();
            });
        if (which == SP_DialogOkButton || which == SP_DialogCancelButton) {
            const bool ok = which == SP_DialogOkButton;
            // The desktop's icon theme comes first, as in the common style.
            const QString themed =
                ok ? QStringLiteral("dialog-ok-apply") : QStringLiteral("dialog-cancel");
            if (!(QGuiApplication::desktopSettingsAware() && QIcon::hasThemeIcon(themed))) {
                QIcon& icon = ok ? okIcon_ : cancelIcon_;
                if (icon.isNull())
                    icon = buttonIcon(ok ? QStringLiteral("standardbutton-ok")
                                         : QStringLiteral("standardbutton-cancel"));
                if (!icon.isNull()) return icon;
            }
        }
        return QProxyStyle::standardIcon(which, option, widget);
    }

private:
    mutable QIcon okIcon_;
    mutable QIcon cancelIcon_;
};

// Asks the X server to send a held key as repeated presses with no release between them, on
// the connection Qt reads (the setting belongs to the connection). Qt has already started the
// keyboard extension on it. Nothing happens on other platforms or without the extension.
void detectableAutoRepeat() {
#ifdef CALQUINO_X11_KEYBOARD
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return;
    const xcb_query_extension_reply_t* xkb = xcb_get_extension_data(connection, &xcb_xkb_id);
    if (!xkb || !xkb->present) return;
    const auto flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    std::free(xcb_xkb_per_client_flags_reply(
        connection, xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD, flag, flag, 0, 0, 0),
        nullptr));
#endif
}

}  // namespace

void setUpToolkit() {
    QApplication::setStyle(new ToolkitStyle);
    QThreadPool::globalInstance()->setExpiryTimeout(0);
    detectableAutoRepeat();
}

}  // namespace calquino
