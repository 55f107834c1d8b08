/*
 * Gives a test a company database of its own, already open, with a fixed clock and known rates.
 * The constructor sets the clock, puts the database file in the company folder and opens it under
 * the connection name that connessione() looks up. The row writers insert through that connection,
 * and most hand back the new row's ID. Clock, company data and connection name are shared by the
 * whole program, so the destructor resets them and the lives of two fixtures must not overlap.
 */
#include "NumerazioneDiProva.h"

#include "common/Connessione.h"
#include "common/Orologio.h"
#include "common/ValoriSessione.h"
#include "common/tqGestioneTabelle.h"
#include "database/mDittaInLinea.h"
#include "database/mStruttureMDB.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tg = tqGestioneTabelle;

namespace {
const QString CodiceAzienda = QStringLiteral("0001");

// The schema engine builds the company database once per test program; each
// fixture starts from a copy of that empty database. The folder is made when
// the program starts, before a fixture moves the temporary folder into its own.
QTemporaryDir cartellaModello;

QString Modello()
{
    return cartellaModello.path() + QStringLiteral("/Velmorasti.db");
}
} // namespace

NumerazioneDiProva::NumerazioneDiProva(const QDate &oggi)
{
    impostaOggi(oggi);
    mDittaInLinea::ValoreSessione(QString());
    const QString file = cartelle.fileAzienda(CodiceAzienda);
    // The first fixture of the program finds no model and has the schema engine build the
    // database; later ones copy the file that the first left behind, which spares them the build.
    if (QFile::exists(Modello())) {
        QDir().mkpath(cartelle.azienda(CodiceAzienda));
        if (!QFile::copy(Modello(), file))
            qFatal("database dell'azienda non copiato");
    } else {
        if (!mStruttureMDB::StrutturaAzienda(CodiceAzienda, QStringLiteral("Velmorasti"), true))
            qFatal("database dell'azienda non creato");
        // The connections go before the copy, so that the file on disk is complete when it becomes
        // the model.
        AziendaDiProva::ChiudiTutto();
        if (!QFile::copy(file, Modello()))
            qFatal("modello del database dell'azienda non copiato");
    }
    // The folder is registered first, because ApriDatabase receives just the PercorsoAzienda key
    // and the database name.
    tg::Percorso(tg::PercorsoAzienda, cartelle.azienda(CodiceAzienda));
    if (!tg::ApriDatabase(tg::PercorsoAzienda, QStringLiteral("Velmorasti"), mDittaInLinea::ConnessioneAzienda))
        qFatal("database dell'azienda non aperto");
    // The rates start at 0; a test that needs others calls aliquoteAzienda() again.
    aliquoteAzienda(Currency());
}

NumerazioneDiProva::~NumerazioneDiProva()
{
    AziendaDiProva::ChiudiTutto();
    Orologio::Imposta({});
    mDittaInLinea::AggiornaDatiAzienda(mDittaInLinea::DatiAziendaInLinea(), QString());
}

tg::Connessione &NumerazioneDiProva::connessione() const
{
    return tg::ConnessioniAperte(mDittaInLinea::ConnessioneAzienda);
}

void NumerazioneDiProva::impostaOggi(const QDate &oggi)
{
    // The date is captured by value and the hour is fixed at 10:00, so the clock stands still
    // until it is set again.
    Orologio::Imposta([oggi] { return QDateTime(oggi, QTime(10, 0)); });
}

void NumerazioneDiProva::aliquoteAzienda(Currency ritenuta, Currency altraRitenuta, Currency cassa1, Currency cassa2)
{
    mDittaInLinea::DatiAziendaInLinea dati;
    dati.TitoloFattura = QStringLiteral("Fattura");
    dati.TitoloNotaCredito = QStringLiteral("Nota di credito");
    dati.AliquotaRitenuta = ritenuta;
    dati.AliquotaAltraRitenuta = altraRitenuta;
    dati.AliquotaCassa1 = cassa1;
    dati.AliquotaCassa2 = cassa2;
    mDittaInLinea::AggiornaDatiAzienda(dati, QStringLiteral("Studio di prova"));
}

StatoFattura NumerazioneDiProva::stato(qint16 segno, quint8 sezionale) const
{
    StatoFattura s;
    s.serie.nSegno = segno;
    s.serie.nSezionale = sezionale;
    s.serie.cDescrizioneDocumento = segno == -1 ? QStringLiteral("Nota di credito") : QStringLiteral("Fattura");
    s.nSezionale = sezionale;
    // Series from 6 up get no contribution rates: stato(1, 0) takes the company's two, stato(1, 7)
    // keeps the values StatoFattura starts with.
    if (sezionale < 6) {
        s.nAlqCassa1 = mDittaInLinea::AliquotaCassa1();
        s.nAlqCassa2 = mDittaInLinea::AliquotaCassa2();
    }
    return s;
}

qint32 NumerazioneDiProva::ultimoId() const
{
    // SQLite keeps this value per connection, so the call must follow the insert on the same
    // connection, before another insert.
    return connessione().Valore(QStringLiteral("SELECT last_insert_rowid()")).toInt();
}

qint32 NumerazioneDiProva::documento(qint32 numero, const QDate &data, qint16 segno, quint8 sezionale, qint64 cliente)
{
    connessione().Esegui(QStringLiteral("INSERT INTO FattureEmesse (codRubrica, NumeroDocumento, DataDocumento, "
                                        "SegnoMovimento, Sezionale, Importo) VALUES (?, ?, ?, ?, ?, ?)"),
                         {cliente, numero, data, int(segno), int(sezionale), Currency::daUnita(100).comeVariant()});
    return ultimoId();
}

void NumerazioneDiProva::eliminaDocumento(qint32 id)
{
    connessione().Esegui(QStringLiteral("DELETE FROM FattureEmesse WHERE ID = ?"), {id});
}

qint32 NumerazioneDiProva::cliente(const Cliente &c)
{
    // The search key is derived from the name: "Cliente di prova" is stored with the key "CLIENTE
    // DI PROVA".
    connessione().Esegui(
        QStringLiteral("INSERT INTO Rubrica (Codice, RagioneSociale, ChiaveRicerca, ClientePrivato, AlqRitAcconto, "
                       "AnnoEsenzione, CodSiglaIvaEsenzione, DescrizioneEsenzione, FEModalita, "
                       "FERiferimentoAmministrazione) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {c.codice, c.ragioneSociale, c.ragioneSociale.toUpper(), c.privato, c.aliquota, c.annoEsenzione,
         c.siglaEsenzione, c.descrizioneEsenzione, c.feModalita, c.riferimentoAmministrazione});
    // This is the row's ID, which may differ from c.codice, the code chosen by the caller.
    return ultimoId();
}

qint32 NumerazioneDiProva::proForma(qint64 cliente, Currency scontoCassa)
{
    // The number is fixed at 1, so two pro-formas of one customer differ by ID and not by number.
    // The date is the clock's today, 2024-03-15 unless the test moves it.
    connessione().Esegui(QStringLiteral("INSERT INTO FattureProForma (codRubrica, NumeroDocumento, DataDocumento, "
                                        "ImportoScontoCassa, PartitaChiusa) VALUES (?, 1, ?, ?, 0)"),
                         {cliente, Orologio::Oggi(), scontoCassa.comeVariant()});
    return ultimoId();
}

qint32 NumerazioneDiProva::addebito(qint64 cliente, qint32 idFatturaEmessa, qint32 idProForma)
{
    // A charge of 50 at 22 per cent. With both document Ids left at 0 it belongs to no invoice and
    // to no pro-forma.
    connessione().Esegui(QStringLiteral("INSERT INTO ImportiDaFatturare (codRubrica, IDFatturaEmessa, "
                                        "IDFatturaProForma, RigaInFattura, Importo, CodSiglaIva, AliquotaIva) "
                                        "VALUES (?, ?, ?, 'Addebito', ?, '22', ?)"),
                         {cliente, idFatturaEmessa, idProForma, Currency::daUnita(50).comeVariant(),
                          Currency::daUnita(22).comeVariant()});
    return ultimoId();
}

void NumerazioneDiProva::siglaIva(const QString &codice, Currency aliquota, int natura, bool esenzioneBollo,
                                  const QVariant &nuovaNatura)
{
    connessione().Esegui(
        QStringLiteral("INSERT INTO SigleIva (Codice, Descrizione, Aliquota, Natura, "
                       "EsenzioneBollo, NuovaNatura) VALUES (?, ?, ?, ?, ?, ?)"),
        {codice, QStringLiteral("Sigla ") + codice, aliquota.comeVariant(), natura, esenzioneBollo, nuovaNatura});
}

void NumerazioneDiProva::pagamentoAzienda(const QString &ufficio, const QString &istituto, const QString &iban,
                                          const QString &bic)
{
    connessione().Esegui(QStringLiteral("INSERT INTO DatiFatturaElettronica (PagamentoUfficioPostale, "
                                        "PagamentoIstituto, PagamentoIBAN, PagamentoBIC) VALUES (?, ?, ?, ?)"),
                         {ufficio, istituto, iban, bic});
}
