/*
 * Runs the real invoice editor inside a test company, with a subclass that logs each menu command
 * before handling it. The constructor prepares company data, window environment and registry. A
 * test then calls serie to put the document kind into the session, apri to show the editor and
 * comando to drive it through its side menu; nuovaFattura chains these steps for the common case.
 * Session values and the window registry are shared by the whole program, so the constructor
 * resets some values and the destructor closes the editor and empties the registry.
 */
#include "FinestraFatturaDiProva.h"

#include "common/Connessione.h"
#include "common/tqGestioneAccessoMenu.h"
#include "framework/GrigliaRighe.h"
#include "framework/GrigliaRigheCalcoli.h"
#include "framework/PaginaMenu.h"
#include "framework/tqExplorerBar.h"
#include "framework/tqMenuLaterale.h"
#include "shell/RegistroFinestre.h"
#include "shell/TabellaComandi.h"

#include <QLineEdit>
#include <QtTest>

namespace tg = tqGestioneTabelle;
namespace md = mDittaInLinea;

void FatturaRegistrata::MenuComando(qint32 &nTipo, QString &cComando, quint8 &nScheda, bool &AnnullaComando)
{
    // Recorded before the base class runs: the arguments are references and the handler may change
    // them or the editor's state, while the log must show what the command found.
    comandi.append({nTipo, cComando, nScheda, Stato().nModoCreaFE, mFatturaImmediata::CreazioneFEInCorso()});
    frmFatturaImmediata::MenuComando(nTipo, cComando, nScheda, AnnullaComando);
}

FinestraFatturaDiProva::FinestraFatturaDiProva()
{
    copiaPagine({QStringLiteral("mnuFatturaImmediata.HTM")});
    // The company's titles, suffixes and contributions.
    esegui(QStringLiteral("DELETE FROM DatiStudio"));
    // After the DELETE above this is the table's one row.
    esegui(QStringLiteral("INSERT INTO DatiStudio (Coda, Coda2, Coda3) VALUES ('', 'B', 'NC')"));
    esegui(QStringLiteral("INSERT INTO SigleIva (Codice, Descrizione, Aliquota) VALUES ('10', 'Aliquota 10', ?)"),
           {Currency::daUnita(10).comeVariant()});
    md::DatiAziendaInLinea dati;
    dati.TitoloFattura = QStringLiteral("Parcella");
    dati.TitoloFatturaSezionale = QStringLiteral("Parcella bis");
    dati.TitoloNotaCredito = QStringLiteral("Nota di credito");
    dati.TitoloIntegrazione = TabellaComandi::TitoloIntegrazione;
    dati.AliquotaCassa1 = Currency::daUnita(4);
    dati.AliquotaCassa2 = Currency::daUnita(2);
    dati.SiglaIvaCassa1 = QStringLiteral("10 ");
    dati.DescrizioneCassa1 = QStringLiteral("Cassa geometri");
    dati.DescrizioneCassa2 = QStringLiteral("Rivalsa INPS");
    dati.DescrizioneAltraRitenuta = QStringLiteral("Enasarco");
    dati.SecondaNumerazioneAttiva = true;
    md::AggiornaDatiAzienda(dati, QStringLiteral("Studio Rossi"));
    m_ambiente = std::make_unique<AmbienteFinestre>();
    tqGestioneAccessoMenu::ImpostaDirittiComando(QString());
    // Binds the window name to the recording subclass, so the casts in apri and finestra find a
    // FatturaRegistrata.
    RegistroFinestre::Registra(QStringLiteral("frmFatturaImmediata"),
                               [](QWidget *proprietario) -> QWidget * { return new FatturaRegistrata(proprietario); });
    // These two values outlive a fixture, so they are cleared in case an earlier test left them
    // set.
    md::ValoreSessione(QStringLiteral("IDProForma"), 0);
    mFatturaImmediata::ImpostaCreazioneFEInCorso(false);
}

FinestraFatturaDiProva::~FinestraFatturaDiProva()
{
    // The editor goes first, while its owner window and the company connection still exist; then
    // the registry, and last the environment that holds the owner window.
    if (QWidget *w = RegistroFinestre::Aperta(QStringLiteral("frmFatturaImmediata")))
        delete w;
    RegistroFinestre::Azzera();
    m_ambiente.reset();
}

void FinestraFatturaDiProva::esegui(const QString &sql, const QVariantList &valori)
{
    connessione()->Esegui(sql, valori);
}

QVariant FinestraFatturaDiProva::valore(const QString &sql, const QVariantList &valori)
{
    return connessione()->Valore(sql, valori);
}

void FinestraFatturaDiProva::serie(const QString &chiave)
{
    const TabellaComandi::DocumentoFattura *d = TabellaComandi::CercaDocumento(chiave);
    // An unknown key fails the test and returns from this method alone, before d is used or a
    // session value is set.
    QVERIFY2(d, qPrintable(chiave));
    QString titolo;
    // Three titles come from the company data, the integration title is a constant. A new
    // TitoloDocumento value needs its own case, otherwise the title stays empty.
    switch (d->titolo) {
    case TabellaComandi::TitoloDocumento::PrimaNumerazione:
        titolo = md::TitoloFattura();
        break;
    case TabellaComandi::TitoloDocumento::SecondaNumerazione:
        titolo = md::TitoloFatturaSezionale();
        break;
    case TabellaComandi::TitoloDocumento::NotaCredito:
        titolo = md::TitoloNotaCredito();
        break;
    case TabellaComandi::TitoloDocumento::Integrazione:
        titolo = TabellaComandi::TitoloIntegrazione;
        break;
    }
    md::ValoreSessione(QStringLiteral("SegnoMovimento"), QVariant::fromValue(d->segnoMovimento));
    md::ValoreSessione(QStringLiteral("Sezionale"), QVariant::fromValue(d->sezionale));
    md::ValoreSessione(QStringLiteral("DescrizioneDocumento"), titolo);
}

FatturaRegistrata *FinestraFatturaDiProva::apri()
{
    auto *w = qobject_cast<FatturaRegistrata *>(
        RegistroFinestre::Mostra(QStringLiteral("frmFatturaImmediata"), &m_ambiente->principale));
    // Events are processed for up to 10 seconds until the side menu is ready. On timeout the
    // window is still returned, with a warning that lists the scripted messages, so a non-null
    // result does not prove that the start-up finished.
    if (w && !QTest::qWaitFor([w] { return w->tqExplorerBar1()->Inizializzato(); }, 10000))
        qWarning() << "avvio non concluso" << messaggi.testi();
    return w;
}

FatturaRegistrata *FinestraFatturaDiProva::finestra() const
{
    return qobject_cast<FatturaRegistrata *>(RegistroFinestre::Aperta(QStringLiteral("frmFatturaImmediata")));
}

void FinestraFatturaDiProva::comando(const QString &link)
{
    // A link is delivered by setting it as the page title. The editor must be open, as finestra()
    // is used without a null check.
    finestra()->tqExplorerBar1()->HTMLMenu()->Pagina()->ImpostaTitolo(link);
}

GrigliaRighe *FinestraFatturaDiProva::nuovaFattura()
{
    serie(QStringLiteral("FatturaImmediata"));
    FatturaRegistrata *w = apri();
    // Gives up before any command is sent if the editor is missing or does not become active.
    if (!w || !QTest::qWaitForWindowActive(w))
        return nullptr;
    comando(QStringLiteral("#CMD:Aggiungi"));
    StatoFattura &s = w->Stato();
    // Zeroed after the Aggiungi command, so that rates it may load do not remain; line amounts can
    // then be checked without funds or withholdings.
    s.nAlqCassa1 = s.nAlqCassa2 = s.nAlqRitenuta = s.nAlqAltraRitenuta = Currency();
    w->findChild<QLineEdit *>(QStringLiteral("txtNominativo"))->setText(QStringLiteral("1"));
    return w->findChild<GrigliaRighe *>(QStringLiteral("grdInput0"));
}

QString FinestraFatturaDiProva::TestoRiga(const RigaFattura &r)
{
    // Amounts, rate and quantity share one format, the quantity being turned from double into
    // Currency first. An empty cSiglaPrestazione leaves two bars side by side, so the nine
    // positions stay fixed.
    const auto importo = [](Currency c) { return GrigliaRigheCalcoli::TestoSemplice(c); };
    return QStringList({r.cDescrizione, importo(r.nImporto), r.cSiglaIva, importo(r.nAliquotaIva),
                        QString::number(r.nTipoAddebito), r.cSiglaPrestazione,
                        r.lRichiestaQuantita ? QStringLiteral("Q") : QStringLiteral("-"),
                        importo(Currency::daDouble(r.nQuantita)), importo(r.nImportoUnitario)})
        .join(QLatin1Char('|'));
}
