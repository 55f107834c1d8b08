/*
 * Shows four read-only values, each a caption with a label beside it. The constructor builds the
 * rows with empty labels; the texts arrive later, when the frame calls SchedaAzzera, which takes a
 * new set from ValoriCorrenti. Captions, labels and texts are tied only by their index, so righe,
 * m_etcLabel and the array in SchedaAzzera must keep the same order: version, program path, data
 * path, company.
 */
#include "shell/frmProprieta.h"

#include "common/Percorsi.h"
#include "common/Twip.h"
#include "database/mDittaInLinea.h"
#include "framework/SchedaInput.h"
#include "framework/tqExplorerBar.h"
#include "shell/InformazioniProgramma.h"

#include <QGridLayout>
#include <QLabel>

namespace {
const char *const righe[] = {"Versione del programma", "Percorso programma", "Percorso archivi", "Azienda in linea"};
}

QString frmProprieta::TestoAzienda(const QString &codice, const QString &nome)
{
    // The code alone decides: with it empty, a name is ignored. Code "12" and name "Alfa & Beta"
    // give "12 - Alfa & Beta".
    if (codice.isEmpty())
        return QStringLiteral("** NESSUNA DITTA IN LINEA **");
    // The label shows plain text: the name as typed, "&" included.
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
    : QWidget(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmProprieta"));
    setWindowTitle(QStringLiteral("Proprietà"));

    // The card, placed on the window itself: the frame lays it out.
    QWidget *card = SchedaInput::Crea(this);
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
        // Without this QLabel guesses the format, and a value that looks like markup would be
        // shown as rich text.
        valore->setTextFormat(Qt::PlainText);
        valore->setFont(fValore);
        // The white set on the Window role below is painted only because the label fills its own
        // background.
        valore->setAutoFillBackground(true);
        QPalette p = valore->palette();
        p.setColor(QPalette::Window, Qt::white);
        valore->setPalette(p);
        valore->setFrameShape(QFrame::Box);
        valore->setContentsMargins(6, 3, 6, 3);
        valore->setFocusPolicy(Qt::NoFocus);
        valore->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        griglia->addWidget(didascalia, i, 0);
        griglia->addWidget(valore, i, 1);
        m_etcLabel[i] = valore;
    }
    // Row 4 is empty and takes the spare height, so the four rows above stay close together.
    griglia->setRowStretch(4, 1);

    // 10875 x 6480 twips as designed, centred on the screen.
    Twip::DimensionaECentra(this, 10875, 6480);

    m_frame = new tqExplorerBar(this, this);
}

frmProprieta::~frmProprieta() = default;

void frmProprieta::SchedaAzzera(DatiScheda &, QString &)
{
    const Valori v = ValoriCorrenti();
    const QString testi[] = {v.versione, v.programma, v.archivi, v.azienda};
    for (int i = 0; i < 4; ++i)
        m_etcLabel[i]->setText(testi[i]);
}
