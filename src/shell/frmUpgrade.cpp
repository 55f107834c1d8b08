/*
 * Shows one local HTML page, which can be printed and, if the user ticks the box, deleted on
 * closing. The first showEvent calls caricaPagina, which chooses the page from m_cNomeFile and
 * records it in m_pagina. That field then controls the deletion in done, so a file that
 * caricaPagina did not accept is never removed. A file name set after the first showing has no
 * effect.
 */
#include "shell/frmUpgrade.h"

#include "common/Percorsi.h"
#include "common/Twip.h"
#include "platform/BrowserPagine.h"
#include "shell/Edizione.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tg = tqGestioneTabelle;

QString frmUpgrade::PaginaNoteRilascio()
{
    // The parts are joined with no separator, so the path must already end with one; the same
    // holds for the two pages below.
    return tg::Percorso(tg::PercorsoProgramma) + Edizione::NomeProgramma + QStringLiteral("LASTUPGRADE.HTM");
}

QString frmUpgrade::PaginaCompagna()
{
    return tg::Percorso(tg::PercorsoProgramma) + Edizione::NomeProgramma + QStringLiteral("UPGRADE.HTM");
}

QString frmUpgrade::PaginaDatiServizio()
{
    return tg::Percorso(tg::PercorsoFE) + QStringLiteral("DatiServizio") + Edizione::NomeProgramma +
           QStringLiteral(".HTM");
}

frmUpgrade::frmUpgrade(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmUpgrade"));
    setWindowTitle(QStringLiteral("Novità Aggiornamento"));

    m_html = new BrowserPagine(this);
    m_html->setObjectName(QStringLiteral("html"));
    m_html->setOpenExternalLinks(true);

    m_chkVisualizza = new QCheckBox(QStringLiteral("Non mostrare al prossimo avvio"), this);
    m_chkVisualizza->setObjectName(QStringLiteral("chkVisualizza"));

    auto *cmdStampa = new QPushButton(QStringLiteral("&Stampa"), this);
    cmdStampa->setObjectName(QStringLiteral("cmdStampa"));
    auto *cmdChiudi = new QPushButton(QStringLiteral("&Chiudi"), this);
    cmdChiudi->setObjectName(QStringLiteral("cmdChiudi"));
    cmdChiudi->setDefault(true);
    connect(cmdStampa, &QPushButton::clicked, this, &frmUpgrade::stampa);
    // Esc and the close box also lead to reject, and so to done, where the tick is honoured.
    connect(cmdChiudi, &QPushButton::clicked, this, &QDialog::reject);

    // The browser over the whole width; below it the tick box in the
    // middle, the two buttons at the right.
    auto *riga = new QHBoxLayout;
    riga->addStretch(1);
    riga->addWidget(m_chkVisualizza);
    riga->addStretch(1);
    riga->addWidget(cmdStampa);
    riga->addWidget(cmdChiudi);
    auto *colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(0, 0, 6, 6);
    colonna->addWidget(m_html, 1);
    colonna->addLayout(riga);

    resize(Twip::Pixel(this, 8955, 5370));
}

void frmUpgrade::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_caricata) {
        // Set before loading, because caricaPagina processes events and a showing that arrives
        // meanwhile must not load the page again.
        m_caricata = true;
        caricaPagina();
    }
}

void frmUpgrade::caricaPagina()
{
    m_pagina.clear();
    if (m_cNomeFile.isEmpty()) {
        // Three cases: an empty name means the release notes, the service-data page is accepted as
        // given, and any other name leaves m_pagina empty, so nothing is loaded.
        m_pagina = PaginaNoteRilascio();
    } else if (m_cNomeFile == PaginaDatiServizio()) {
        setWindowTitle(QStringLiteral("Aggiornamento Deleghe"));
        m_pagina = m_cNomeFile;
    }
    if (!m_pagina.isEmpty())
        m_html->setSource(QUrl::fromLocalFile(m_pagina));
    QCoreApplication::processEvents();
}

void frmUpgrade::stampa()
{
    QPrinter stampante;
    QPrintDialog dialogo(&stampante, this);
    if (dialogo.exec() == QDialog::Accepted)
        m_html->print(&stampante);
}

void frmUpgrade::done(int r)
{
    // Runs for every way of closing, whatever the result code. The companion page goes only with
    // the release notes; the service-data page is deleted alone.
    if (m_chkVisualizza->isChecked() && !m_pagina.isEmpty()) {
        // Pages that cannot be deleted stay; nothing is said.
        if (m_pagina == PaginaNoteRilascio())
            QFile::remove(PaginaCompagna());
        QFile::remove(m_pagina);
        // With the page forgotten, a second call of done has nothing left to delete.
        m_pagina.clear();
    }
    QDialog::done(r);
}
