/*
 * Shows a page of advice before a program update and asks whether to go ahead. The constructor
 * turns the list from Testi() into one label for each text, styling and spacing them by their
 * position, and adds a row with a confirm and a close button. The answer leaves by two ways: the
 * dialog result, and the confirmation flag kept by the dispatcher, which is set just on
 * confirming.
 */
#include "shell/frmAvvertenzaAggiornamento.h"

#include "platform/PulsantiDialogo.h"
#include "shell/Dispatcher.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The order is part of the layout: the constructor picks headings and gaps by index, so adding or
// moving a text means changing the index tests there as well.
QStringList frmAvvertenzaAggiornamento::Testi()
{
    return {
        QStringLiteral("Cosa fare se il programma non si aggiorna?"),
        QStringLiteral("Perchè l'aggiornamento vada a buon fine, il programma deve accedere, via internet, al nostro "
                       "server."),
        QStringLiteral("Tale accesso viene talvolta bloccato perchè i sistemi operativi, sempre di più (per "
                       "fortuna!), aumentano i livelli di sicurezza."),
        QStringLiteral("Se, dopo alcuni tentativi di connessione, il programma torna al menù principale, senza "
                       "visualizzare un qualsiasi messaggio di conferma, verificare il comportamento di:"),
        QStringLiteral("Firewall e Antivirus"),
        QStringLiteral("Sono i programmi maggiormente indiziati come responsabili del mancato aggiornamento!"),
        QStringLiteral("Nella maggior parte dei casi è sufficiente disattivarli temporaneamente (solo pochi minuti)."),
        QStringLiteral("Altrimenti, provare ad eseguire l'aggiornamento barrando, nella finestra successiva, la "
                       "casella 'Scarica file (aggiornamento manuale)'."),
        QStringLiteral("I più esperti potranno 'insegnare' all'antivirus, a riconoscere il programma, inserendolo tra "
                       "i programmi sicuri, risolvendo definitivamente il problema."),
        QStringLiteral("Se il problema persiste, contattare il nostro Servizio Assistenza."),
    };
}

frmAvvertenzaAggiornamento::frmAvvertenzaAggiornamento(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAvvertenzaAggiornamento"));
    setWindowTitle(QStringLiteral("Informazione sull' Aggiornamento Automatico del Programma"));

    auto *colonna = new QVBoxLayout(this);
    const QStringList testi = Testi();
    for (int i = 0; i < testi.size(); ++i) {
        auto *l = new QLabel(testi.at(i), this);
        l->setObjectName(QStringLiteral("etcLabel%1").arg(i));
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        // Text 0 is the title and text 4 a section heading. From a default font of 10 points they
        // become 13 and 11 points, both bold.
        if (i == 0 || i == 4) {
            QFont f = l->font();
            f.setBold(true);
            f.setPointSizeF(f.pointSizeF() * (i == 0 ? 1.3 : 1.1));
            l->setFont(f);
        }
        colonna->addWidget(l);
        // The gaps split the page into the title, texts 1 to 3, 4 to 6, 7 to 8, and text 9 alone.
        if (i == 0 || i == 3 || i == 6 || i == 8)
            colonna->addSpacing(6);
    }

    // Closing is the default answer.
    const PulsantiDialogo::RigaConferma pulsanti =
        PulsantiDialogo::CreaRigaConferma(this, QStringLiteral("Aggiorna &Programma"), QStringLiteral("Chiu&di"));
    // Both buttons are set explicitly, so the result does not depend on what CreaRigaConferma
    // chose as default.
    pulsanti.ok->setDefault(false);
    pulsanti.annulla->setDefault(true);
    // The flag is set before accept(), so code that resumes when the dialog ends already finds it
    // true. This window does not write false, so the flag has to be false before it is shown.
    connect(pulsanti.ok, &QPushButton::clicked, this, [this] {
        MainModulo::ImpostaConfermaAggiornamento(true);
        accept();
    });
    connect(pulsanti.annulla, &QPushButton::clicked, this, &QDialog::reject);
    colonna->addSpacing(8);
    colonna->addLayout(pulsanti.riga);
    setMinimumWidth(560);
}
