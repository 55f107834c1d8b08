#include "shell/frmProprieta.h"

#include "common/Percorsi.h"
#include "database/mDittaInLinea.h"
#include "shell/InformazioniProgramma.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
const char *const righe[] = {"Versione del programma", "Percorso programma", "Percorso archivi", "Azienda in linea"};
}

QString frmProprieta::TestoAzienda(const QString &codice, const QString &nome)
{
    if (codice.isEmpty())
        return QStringLiteral("** NESSUNA DITTA IN LINEA **");
    // The label shows the name as typed, "&" included.
    return codice + QStringLiteral(" - ") + nome;
}

frmProprieta::Valori frmProprieta::ValoriCorrenti()
{
    Valori v;
    // A file date that cannot be read leaves the version alone.
    v.versione = InformazioniProgramma::VersioneProgrammaConData();
    v.programma = tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoProgramma);
    v.archivi = tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoArchivi);
    v.azienda = TestoAzienda(mDittaInLinea::CodiceAziendaInLinea(), mDittaInLinea::NomeAziendaInLinea());
    return v;
}

frmProprieta::frmProprieta(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmProprieta"));
    setWindowTitle(QStringLiteral("Proprietà"));

    auto *card = new QGroupBox(QStringLiteral("Proprietà"), this);
    card->setObjectName(QStringLiteral("corInput0"));
    auto *griglia = new QGridLayout(card);
    griglia->setHorizontalSpacing(14);
    griglia->setVerticalSpacing(10);
    QFont fDidascalia(QStringLiteral("Tahoma"));
    fDidascalia.setPointSizeF(9.75);
    QFont fValore(QStringLiteral("Arial"));
    fValore.setPointSizeF(11.25);
    for (int i = 0; i < 4; ++i) {
        auto *didascalia = new QLabel(QString::fromUtf8(righe[i]), card);
        didascalia->setFont(fDidascalia);
        auto *valore = new QLabel(card);
        valore->setObjectName(QStringLiteral("etcLabel%1").arg(i));
        valore->setTextFormat(Qt::PlainText);
        valore->setFont(fValore);
        valore->setAutoFillBackground(true);
        QPalette p = valore->palette();
        p.setColor(QPalette::Window, Qt::white);
        valore->setPalette(p);
        valore->setFrameShape(QFrame::Box);
        valore->setContentsMargins(6, 3, 6, 3);
        valore->setTextInteractionFlags(Qt::TextSelectableByMouse);
        valore->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        griglia->addWidget(didascalia, i, 0);
        griglia->addWidget(valore, i, 1);
    }

    auto *pulsanti = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton *chiudi = pulsanti->button(QDialogButtonBox::Close);
    chiudi->setText(QStringLiteral("&Chiudi"));
    chiudi->setObjectName(QStringLiteral("cmdChiudi"));
    connect(pulsanti, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *colonna = new QVBoxLayout(this);
    colonna->addWidget(card);
    colonna->addStretch(1);
    colonna->addWidget(pulsanti);

    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    const double dpiX = s ? s->logicalDotsPerInchX() : 96.0;
    resize(qRound(10875 * dpiX / 1440.0), sizeHint().height());
    SchedaAzzera();
}

void frmProprieta::SchedaAzzera()
{
    const Valori v = ValoriCorrenti();
    const QString testi[] = {v.versione, v.programma, v.archivi, v.azienda};
    for (int i = 0; i < 4; ++i)
        if (auto *l = findChild<QLabel *>(QStringLiteral("etcLabel%1").arg(i)))
            l->setText(testi[i]);
}
