/*
 * Gives the list windows a card with two date fields and turns what is typed there into a range. A
 * new card is filled from the derived window's DateProposte, the whole-card check compares the two
 * dates, and confirming hands over to the derived Conferma. The range is parsed again from the
 * edit fields on each request, so no copy of it can go stale.
 */
#include "collections/FinestraElencoPeriodo.h"

#include "common/DateItaliane.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/mDittaInLinea.h"
#include "framework/DefinizioneDato.h"
#include "framework/tqExplorerBar.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace tg = tqGestioneTabelle;

namespace {

// The names in controllo are the object names the constructor gives the two edits; change them
// together.
const DefinizioneDato DefinizioniPeriodo[] = {
    {.n = FinestraElencoPeriodo::DatoDa,
     .controllo = "txtDa",
     .etichetta = "Data inizio",
     .tipoInput = cDato::InputData,
     .obbligatorio = true},
    {.n = FinestraElencoPeriodo::DatoA, .controllo = "txtA", .etichetta = "Data fine", .tipoInput = cDato::InputData},
};

} // namespace

FinestraElencoPeriodo::FinestraElencoPeriodo(const Forma &forma, const QString &titoloScheda,
                                             const QString &etichettaPeriodo, QWidget *parent)
    : FinestraRecord(forma, parent)
{
    m_scheda = new QGroupBox(this);
    m_scheda->setObjectName(QStringLiteral("corInput0"));
    m_scheda->setWindowTitle(titoloScheda);
    m_griglia = new QGridLayout(m_scheda);
    const auto casellaData = [this](const char *nome) {
        auto *t = new QLineEdit(m_scheda);
        t->setObjectName(QString::fromLatin1(nome));
        t->setAlignment(Qt::AlignCenter);
        t->setFont(QFont(QStringLiteral("Arial"), 12));
        return t;
    };
    m_txtDa = casellaData("txtDa");
    // The control that the frame focuses first.
    m_txtDa->setProperty("Tag", QStringLiteral("*"));
    m_txtA = casellaData("txtA");
    // The column counter closes the gap when there is no caption: with one, the edits land in
    // columns 2 and 4 and column 5 stretches; without, they land in 1 and 3 and column 4
    // stretches.
    int c = 0;
    if (!etichettaPeriodo.isEmpty())
        m_griglia->addWidget(Etichetta(m_scheda, -1, etichettaPeriodo), 0, c++);
    m_griglia->addWidget(Etichetta(m_scheda, -1, QStringLiteral("Dalla data")), 0, c++);
    m_griglia->addWidget(m_txtDa, 0, c++);
    m_griglia->addWidget(Etichetta(m_scheda, -1, QStringLiteral("alla data")), 0, c++);
    m_griglia->addWidget(m_txtA, 0, c++);
    m_griglia->setColumnStretch(c, 1);
    // Row 9 takes the spare height, which keeps the dates and the fields a derived window adds
    // below them packed at the top.
    m_griglia->setRowStretch(9, 1);
}

FinestraElencoPeriodo::~FinestraElencoPeriodo() = default;

void FinestraElencoPeriodo::InizializzaInput(DatiScheda &aDati)
{
    ApplicaDefinizioni(aDati, this, DefinizioniPeriodo);
}

void FinestraElencoPeriodo::SchedaAzzera(DatiScheda &aDati, QString &)
{
    const auto date = DateProposte();
    aDati[DatoDa].Valore(date ? ElencoPeriodo::Data(date->first) : QString());
    aDati[DatoA].Valore(date ? ElencoPeriodo::Data(date->second) : QString());
    // Runs after the dates are set, so a derived window can still replace them with its own
    // defaults.
    Azzera(aDati);
}

void FinestraElencoPeriodo::SchedaModificata(DatiScheda &, bool &lModificata)
{
    // The card is never a record to save.
    lModificata = false;
}

void FinestraElencoPeriodo::SchedaValidate(DatiScheda &, bool &Annulla, quint8 nControllo)
{
    // Checks of a single control pass straight through, so the user can change both dates one
    // after the other without a warning in between.
    if (nControllo != tqFrame::TuttaLaScheda)
        return;
    const ElencoPeriodo::Periodo p = Periodo();
    // An open end skips the comparison, and equal dates pass as a range of one day.
    if (p.al.isValid() && p.al < p.dal) {
        Avvisa(QStringLiteral("Intervallo date errato!"));
        Annulla = true;
        m_txtDa->setFocus(Qt::OtherFocusReason);
    }
}

void FinestraElencoPeriodo::SchedaConferma(DatiScheda &, qint32 &, bool &)
{
    Conferma();
}

ElencoPeriodo::Periodo FinestraElencoPeriodo::Periodo() const
{
    return {DateItaliane::LeggiData(TestoDa()), DateItaliane::LeggiData(TestoA())};
}

QString FinestraElencoPeriodo::TestoDa() const
{
    return m_txtDa->text().trimmed();
}

QString FinestraElencoPeriodo::TestoA() const
{
    return m_txtA->text().trimmed();
}

std::shared_ptr<tg::Connessione> FinestraElencoPeriodo::Azienda()
{
    return tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda);
}

void FinestraElencoPeriodo::Avvisa(const QString &testo) const
{
    tqSistema::Messaggio(testo, tqSistema::vbExclamation, windowTitle());
}
