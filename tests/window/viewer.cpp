// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Shows the window on one of its screens, for a look under a real X server:
//   calquino-window-viewer entry|ready|playing|lifted|wrong|end [full WIDTH HEIGHT] [touch] [save FILE]
// "lifted" is playing with the left cover lifted; "wrong" is the pause after a wrong answer.
// "full" lays the window over a screen of that size, as "Plein écran" does. "touch" adds a touch
// screen to the input devices, so the play screen shows its keypad. "save" writes a picture of
// the window to FILE and ends.

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <cstring>

#include "window/tform1.h"

using calquino::ViewState;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const char* screen = argc > 1 ? argv[1] : "entry";
    calquino::TForm1 form;
    ViewState v;
    v.Label5.Caption = "Nombre de niveaux disponibles : 8  ";
    v.ComboBox1.Items = {"Lou", "Louise", "Marc"};
    v.Memo1.Lines = {"Tes résultats :", "14/12/2025 -> Niveau 1 : 7 points.",
                     "14/12/2025 -> Niveau 1 : 11 points.",
                     "15/12/2025 -> Niveau 2 : 4 points. Une ligne assez longue pour passer "
                     "à la ligne dans la boîte."};
    v.Form1.Left = 214;
    v.Form1.Top = 175;
    const bool playing = !std::strcmp(screen, "playing") || !std::strcmp(screen, "lifted") ||
                         !std::strcmp(screen, "wrong");
    if (std::strcmp(screen, "entry") != 0) {
        v.Entree.Visible = false;
        v.Form1.Caption = " Trouver le résoultat d'une somme. Tu es Lou et tu joues au niveau 1.";
        v.gauge.t = 0;
        v.gauge.score = 0;
    }
    if (!std::strcmp(screen, "ready")) v.commence.Visible = true;
    if (playing) {
        v.Image1.Picture = "3";
        v.Image2.Picture = "2";
        v.Image3.Picture = std::strcmp(screen, "lifted") ? "plein" : "vide";
        v.Image4.Picture = "plein";
        v.Label6.Caption = "3+2";
        v.Label2.Caption = "5";
        v.Edit1.Enabled = true;
        v.Edit1.Text = "";
        v.BitBtn5.Enabled = true;
        v.gauge.t = 50;
        v.gauge.score = 7;
    }
    if (!std::strcmp(screen, "wrong")) {
        v.Image3.Picture = v.Image4.Picture = "vide";
        v.Label2.Visible = v.Label3.Visible = true;
        v.Edit1.Text = "4";
        v.Edit1.Color = calquino::kWhite;
    }
    if (!std::strcmp(screen, "end")) {
        v.Fini.Visible = true;
        v.Image1.Picture = "4";
        v.Image2.Picture = "5";
        v.Image3.Picture = v.Image4.Picture = "vide";
        v.Label6.Caption = "4+5";
        v.gauge.t = 100;
        v.gauge.score = 12;
        v.Label4.Caption = "Bravo !\rTu passes au niveau 2.";
        v.Label4.Left = calquino::centredInFini(form.label4Width(v.Label4.Caption));
    }
    if (argc > 4 && !std::strcmp(argv[2], "full")) {
        v.Form1.Left = 0;
        v.Form1.Top = 0;
        v.Form1.Width = std::atoi(argv[3]);
        v.Form1.Height = std::atoi(argv[4]);
    }
    QString saveTo;
    for (int i = 2; i < argc; ++i) {
        if (!std::strcmp(argv[i], "touch")) QTest::createTouchDevice();
        if (!std::strcmp(argv[i], "save") && i + 1 < argc) saveTo = QString::fromLocal8Bit(argv[i + 1]);
    }
    form.render(v);
    form.show();
    if (!saveTo.isEmpty()) {
        QTimer::singleShot(300, &form, [&form, saveTo] {
            const bool saved = form.grab().save(saveTo);
            QCoreApplication::exit(saved ? 0 : 1);
        });
    }
    return app.exec();
}
