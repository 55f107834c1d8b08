#include "framework/FinestraRecord.h"

#include "common/Errore.h"
#include "common/Percorsi.h"
#include "common/Twip.h"
#include "common/tqSistema.h"
#include "framework/MisuraSchede.h"
#include "framework/tqExplorerBar.h"
#include "framework/tqModelloElenco.h"

#include <QLabel>
#include <QTableView>

FinestraRecord::FinestraRecord(const Forma &forma, QWidget *parent)
    : QWidget(parent, forma.flags), m_numeroDati(forma.numeroDati), m_elenco(forma.elenco)
{
    setObjectName(forma.nome);
    setWindowTitle(forma.didascalia);
    Twip::DimensionaECentra(this, forma.larghezza, forma.altezza);
    if (m_elenco) {
        dbgElenco = new QTableView(this);
        dbgElenco->setObjectName(QStringLiteral("dbgElenco"));
    }
}

FinestraRecord::~FinestraRecord() = default;

void FinestraRecord::CreaFrame()
{
    // Every card is on the window: the window is made as large as they need.
    MisuraSchede::Adatta(this, true);
    m_frame = new tqExplorerBar(this, this);
}

void FinestraRecord::InizializzaForm(QString &cDatabase, quint8 &nInput)
{
    cDatabase = m_elenco ? DatabaseAzienda() : QString();
    nInput = m_numeroDati;
}

QLabel *FinestraRecord::Etichetta(QWidget *scheda, int n, const QString &testo)
{
    QLabel *l = NuovaEtichetta(scheda, n, testo);
    if (n >= 0)
        etcLabel.m_etichette.insert(n, l);
    return l;
}

void FinestraRecord::Segnala(const std::exception &e) const
{
    Segnala(e, this);
}

void FinestraRecord::EliminaConDomanda(const QString &domanda, const std::function<QString()> &rifiuto,
                                       const std::function<void()> &elimina, bool &Annulla)
{
    Annulla = true;
    // The list's first two columns: the record's code and description.
    const QString codice = TestoElenco(m_frame, 0);
    const QString descrizione = TestoElenco(m_frame, 1);
    try {
        if (rifiuto) {
            if (const QString motivo = rifiuto(); !motivo.isEmpty()) {
                tqSistema::Messaggio(motivo, tqSistema::vbExclamation, windowTitle());
                return;
            }
        }
        if (!ConfermaEliminazione(domanda, codice, descrizione, this))
            return;
        elimina();
        Annulla = false;
    } catch (const std::exception &e) {
        Segnala(e);
    }
}

// ---- Shared pieces ----------------------------------------------------------------

QLabel *FinestraRecord::NuovaEtichetta(QWidget *scheda, int n, const QString &testo)
{
    auto *l = new QLabel(testo, scheda);
    l->setTextFormat(Qt::PlainText);
    if (n >= 0)
        l->setObjectName(QStringLiteral("etcLabel%1").arg(n));
    return l;
}

void FinestraRecord::Segnala(const std::exception &e, const QWidget *finestra)
{
    const auto *errore = dynamic_cast<const Errore *>(&e);
    tqSistema::Messaggio(errore ? errore->Descrizione() : QString::fromUtf8(e.what()), tqSistema::vbExclamation,
                         finestra ? finestra->windowTitle() : QString());
}

bool FinestraRecord::Protetto(const QWidget *finestra, const std::function<void()> &chiamata)
{
    try {
        chiamata();
        return true;
    } catch (const std::exception &e) {
        Segnala(e, finestra);
    } catch (...) {
        Segnala(Errore(CodiciErrore::ErroreDatabase, QStringLiteral("Errore imprevisto.")), finestra);
    }
    return false;
}

bool FinestraRecord::CodiceDuplicato(const std::exception &e)
{
    const auto *errore = dynamic_cast<const Errore *>(&e);
    return errore && errore->Numero() == CodiciErrore::CodiceDuplicato;
}

QString FinestraRecord::TestoElenco(const tqExplorerBar *frame, int colonna)
{
    if (const tqModelloElenco *modello = frame ? frame->ModelloElenco() : nullptr; modello && modello->Dati()) {
        const int riga = modello->Dati()->Posizione();
        if (riga >= 0 && riga < modello->rowCount())
            return modello->data(modello->index(riga, colonna)).toString();
    }
    return QString();
}

bool FinestraRecord::ConfermaEliminazione(const QString &domanda, const QString &codice, const QString &descrizione,
                                          const QWidget *finestra)
{
    return tqSistema::Messaggio(domanda + QStringLiteral("\r\n") +
                                    (codice + QStringLiteral(" - ") + descrizione).trimmed() + QLatin1Char('?'),
                                tqSistema::vbYesNo + tqSistema::vbQuestion + tqSistema::vbDefaultButton2,
                                finestra ? finestra->windowTitle() : QString()) == tqSistema::vbYes;
}

QString FinestraRecord::DatabaseAzienda()
{
    return tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoAzienda) + QStringLiteral("Velmorasti");
}
