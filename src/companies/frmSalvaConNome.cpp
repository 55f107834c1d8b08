/*
 * Duplicates the company in line under a code typed by the user. The card shows which company will
 * be copied, asks for the new code and holds a hidden waiting label. SchedaValidate has the code
 * judged by ArchivioAziende, and SchedaConferma shows the label, runs the copy and reports its
 * outcome.
 */
#include "companies/frmSalvaConNome.h"

#include "common/Errore.h"
#include "common/tqSistema.h"
#include "companies/ArchivioAziende.h"
#include "companies/SchedaAzienda.h"
#include "database/CatalogoAziende.h"
#include "database/mDittaInLinea.h"
#include "framework/DefinizioneDato.h"
#include "framework/tqExplorerBar.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

frmSalvaConNome::frmSalvaConNome(QWidget *parent)
    : FinestraRecord(
          SchedaAzienda::Forma(QStringLiteral("frmSalvaConNome"), ArchivioAziende::TitoloSalvaConNome, NumeroDati),
          parent)
{
    QGridLayout *griglia = SchedaAzienda::Crea(this);
    QWidget *card = griglia->parentWidget();
    // Created without text; InizializzaForm writes the code and name of the company in line into
    // it.
    griglia->addWidget(SchedaAzienda::ACapo(Etichetta(card, 0)), 0, 0, 1, 2);
    griglia->addWidget(SchedaAzienda::ACapo(Etichetta(card, 2, QStringLiteral("verrà duplicata con un'altra sigla."))),
                       1, 0, 1, 2);
    griglia->addWidget(SchedaAzienda::ACapo(Etichetta(card, 3, QStringLiteral("Inserire la nuova sigla"))), 2, 0);
    txtSigla = new QLineEdit(card);
    txtSigla->setObjectName(QStringLiteral("txtSigla"));
    txtSigla->setMaxLength(CatalogoAziende::LunghezzaCodice);
    SchedaAzienda::LegaSigla(txtSigla);
    griglia->addWidget(txtSigla, 2, 1);
    QLabel *attesa =
        SchedaAzienda::ACapo(Etichetta(card, 5, QStringLiteral("Attendere prego, duplicazione studio in corso.....")));
    // Label 5 stays hidden until SchedaConferma needs it, but its grid row is already assigned.
    attesa->setVisible(false);
    griglia->addWidget(attesa, 3, 0, 1, 2);
    griglia->setColumnStretch(1, 1);
    griglia->setRowStretch(4, 1);
    CreaFrame();
}

void frmSalvaConNome::InizializzaForm(QString &cDatabase, quint8 &nInput)
{
    FinestraRecord::InizializzaForm(cDatabase, nInput);
    // Index 0 is the number given to this label in the constructor, so the two must match. The
    // result reads like "AB - Nome".
    etcLabel[0]->setText(mDittaInLinea::CodiceAziendaInLinea() + QStringLiteral(" - ") +
                         mDittaInLinea::NomeAziendaInLinea());
}

void frmSalvaConNome::InizializzaInput(DatiScheda &aDati)
{
    const DefinizioneDato definizioni[] = {
        {.n = DatoSigla,
         .controllo = "txtSigla",
         .etichetta = "Nuova sigla",
         .tipoInput = cDato::InputCodice,
         .lunghezza = CatalogoAziende::LunghezzaCodice,
         .obbligatorio = true,
         .maiuscolo = true},
    };
    ApplicaDefinizioni(aDati, this, definizioni);
}

// The control number is ignored because the card has a single field: a check of that field and a
// check of the whole card come to the same thing.
void frmSalvaConNome::SchedaValidate(DatiScheda &, bool &Annulla, quint8)
{
    if (const QString rifiuto = ArchivioAziende::RifiutoNuovaSigla(txtSigla->text(), true); !rifiuto.isEmpty()) {
        tqSistema::Messaggio(rifiuto, tqSistema::vbExclamation, windowTitle());
        Annulla = true;
    }
}

void frmSalvaConNome::SchedaConferma(DatiScheda &, qint32 &, bool &)
{
    etcLabel[5]->setVisible(true);
    // The copy runs in this same thread and holds up the event loop, so pending events are handled
    // now; otherwise the waiting label might not be painted before the work ends.
    QCoreApplication::processEvents();
    // A copy that fails is told as a fault, and the window closes all the same.
    try {
        // The code is trimmed before use. The success message stands inside the try block, so it
        // is skipped when the copy throws.
        ArchivioAziende::DuplicaAzienda(txtSigla->text().trimmed());
        tqSistema::Messaggio(ArchivioAziende::MessaggioAziendaDuplicata, tqSistema::vbInformation, windowTitle());
    } catch (const Errore &e) {
        tqSistema::Messaggio(e.Descrizione(), tqSistema::vbCritical, windowTitle());
    }
    // Reached after success and after a reported failure alike, so the waiting label does not stay
    // on screen.
    etcLabel[5]->setVisible(false);
}
