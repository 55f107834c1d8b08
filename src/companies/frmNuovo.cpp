/*
 * Collects the code and name of a new company on one card and has ArchivioAziende create it. The
 * constructor builds the boxes, and InizializzaInput describes them to the frame, with code and
 * name both mandatory. SchedaAzzera sets the starting state of the check box, SchedaValidate
 * refuses an unusable code, and SchedaConferma creates the company and reports the result.
 */
#include "companies/frmNuovo.h"

#include "common/Errore.h"
#include "common/tqSistema.h"
#include "companies/ArchivioAziende.h"
#include "companies/SchedaAzienda.h"
#include "database/CatalogoAziende.h"
#include "framework/DefinizioneDato.h"
#include "framework/tqExplorerBar.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

frmNuovo::frmNuovo(QWidget *parent)
    : FinestraRecord(SchedaAzienda::Forma(QStringLiteral("frmNuovo"), ArchivioAziende::TitoloNuovo, NumeroDati), parent)
{
    m_griglia = SchedaAzienda::Crea(this);
    QWidget *card = m_griglia->parentWidget();
    m_griglia->addWidget(SchedaAzienda::ACapo(Etichetta(card, 0, QStringLiteral("Sigla"))), 0, 0);
    txtSigla = new QLineEdit(card);
    txtSigla->setObjectName(QStringLiteral("txtSigla"));
    // The limit comes from the catalogue's constant, as does the descriptor's lunghezza below, so
    // box and field cannot drift apart.
    txtSigla->setMaxLength(CatalogoAziende::LunghezzaCodice);
    SchedaAzienda::LegaSigla(txtSigla);
    m_griglia->addWidget(txtSigla, 0, 1);
    m_griglia->addWidget(SchedaAzienda::ACapo(Etichetta(card, 1, QStringLiteral("Denominazione"))), 1, 0);
    txtDenominazione = new QLineEdit(card);
    txtDenominazione->setObjectName(QStringLiteral("txtDenominazione"));
    txtDenominazione->setMaxLength(CatalogoAziende::LunghezzaDescrizione);
    // Lets eventFilter see the key presses before the box does; without it the separator could be
    // typed into the name.
    txtDenominazione->installEventFilter(this);
    m_griglia->addWidget(txtDenominazione, 1, 1);
    chkStudio = new QCheckBox(QStringLiteral("Metti in linea l'azienda"), card);
    chkStudio->setObjectName(QStringLiteral("chkStudio"));
    m_griglia->addWidget(chkStudio, 2, 1);
    m_griglia->setColumnStretch(1, 1);
    m_griglia->setRowStretch(3, 1);
    CreaFrame();
}

bool frmNuovo::eventFilter(QObject *oggetto, QEvent *evento)
{
    // The name never holds "§", which separates code and name in the recent-companies list.
    if (oggetto == txtDenominazione && evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(evento)->text().contains(QStringLiteral("§")))
        return true;
    // Returning true above swallows the key. Everything else goes on to the base class, so that
    // its own filtering keeps working.
    return FinestraRecord::eventFilter(oggetto, evento);
}

void frmNuovo::InizializzaInput(DatiScheda &aDati)
{
    const DefinizioneDato definizioni[] = {
        {.n = DatoSigla,
         .controllo = "txtSigla",
         .etichetta = "Sigla",
         .tipoInput = cDato::InputCodice,
         .lunghezza = CatalogoAziende::LunghezzaCodice,
         .obbligatorio = true,
         .maiuscolo = true},
        {.n = DatoDenominazione,
         .controllo = "txtDenominazione",
         .etichetta = "Denominazione",
         .lunghezza = CatalogoAziende::LunghezzaDescrizione,
         .obbligatorio = true},
        {.n = DatoStudio, .controllo = "chkStudio", .etichetta = "Metti in linea l'azienda"},
    };
    ApplicaDefinizioni(aDati, this, definizioni);
    aDati[DatoStudio].PulsanteInvio(true);
}

void frmNuovo::SchedaAzzera(DatiScheda &, QString &)
{
    // A blank card starts with the box ticked, so the new company is put in line unless the user
    // clears it.
    chkStudio->setChecked(true);
}

void frmNuovo::SchedaValidate(DatiScheda &, bool &Annulla, quint8 nControllo)
{
    // Only the code has a rule of its own here, so it is checked alone and again with the whole
    // card. Checks of the name or of the check box return at once.
    if (nControllo != DatoSigla && nControllo != tqFrame::TuttaLaScheda)
        return;
    // The archive answers with the reason for refusal, and an empty text means the code is
    // accepted.
    if (const QString rifiuto = ArchivioAziende::RifiutoNuovaSigla(txtSigla->text(), false); !rifiuto.isEmpty()) {
        tqSistema::Messaggio(rifiuto, tqSistema::vbExclamation, windowTitle());
        Annulla = true;
    }
}

void frmNuovo::SchedaConferma(DatiScheda &, qint32 &, bool &)
{
    // The code loses its outer blanks, while the name is passed on as typed. The same two values
    // go into the success message.
    const QString codice = txtSigla->text().trimmed();
    const QString nome = txtDenominazione->text();
    // A creation that fails is told as a fault, and the window closes all the same.
    try {
        ArchivioAziende::CreaAzienda(codice, nome, chkStudio->isChecked());
    } catch (const Errore &e) {
        tqSistema::Messaggio(e.Descrizione(), tqSistema::vbCritical, windowTitle());
        // Without this return, the success message would follow the error.
        return;
    }
    tqSistema::Messaggio(ArchivioAziende::MessaggioAziendaCreata(codice, nome), tqSistema::vbInformation,
                         windowTitle());
}
