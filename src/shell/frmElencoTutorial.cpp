#include "shell/frmElencoTutorial.h"

#include "common/Percorsi.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

QString frmElencoTutorial::PaginaTutorial()
{
    return tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoProgramma) + QStringLiteral("Tutorial/Tutorial.htm");
}

frmElencoTutorial::frmElencoTutorial(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint)
{
    setObjectName(QStringLiteral("frmElencoTutorial"));
    setWindowTitle(QStringLiteral("Elenco Tutorial On Line"));

    auto *card = new QGroupBox(QStringLiteral("Elenco Tutorial On Line"), this);
    card->setObjectName(QStringLiteral("corInput0"));
    card->setStyleSheet(QStringLiteral("#corInput0 { background: #E0E0E0; border: none; }"));
    m_www = new QTextBrowser(card);
    m_www->setObjectName(QStringLiteral("www"));
    m_www->setOpenExternalLinks(true);
    auto *colonnaCard = new QVBoxLayout(card);
    colonnaCard->addWidget(m_www);

    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("cmdButton0"));
    auto *chiudi = new QPushButton(QStringLiteral("&Annulla"), this);
    chiudi->setObjectName(QStringLiteral("cmdButton1"));
    connect(chiudi, &QPushButton::clicked, this, &QDialog::reject);
    auto *riga = new QHBoxLayout;
    riga->addStretch(1);
    riga->addWidget(ok);
    riga->addWidget(chiudi);
    auto *colonna = new QVBoxLayout(this);
    colonna->addWidget(card, 1);
    colonna->addLayout(riga);
    resize(800, 600);
}

void frmElencoTutorial::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_preparata)
        return;
    m_preparata = true;
    SchedaAzzera();
    SchedaVisualizza();
}

void frmElencoTutorial::SchedaAzzera()
{
    // A missing page shows an empty browser.
    m_www->setSource(QUrl::fromLocalFile(PaginaTutorial()));
}

void frmElencoTutorial::SchedaVisualizza()
{
    if (auto *ok = findChild<QPushButton *>(QStringLiteral("cmdButton0")))
        ok->hide();
    if (auto *chiudi = findChild<QPushButton *>(QStringLiteral("cmdButton1"))) {
        chiudi->setText(QStringLiteral("&Chiudi"));
        chiudi->setDefault(true);
        chiudi->setFocus();
    }
}
