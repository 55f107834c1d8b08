/*
 * Builds the hub on top of the test company: its database, the folders of both roots and the
 * settings that point to them, all under the temporary root of the base class. The helpers then
 * write rows and files in pairs, as the code under test expects to find them. Rows and queries
 * pass through the one named connection opened by the constructor; altroPcHub() opens a second one
 * on the same file.
 */
#include "HubDiProva.h"

#include "einvoice/support/CertificatiDiProva.h"
#include "einvoice/support/ZipDiProva.h"

#include "common/Connessione.h"
#include "common/Impostazioni.h"
#include "common/tqGestioneTabelle.h"
#include "database/mDittaInLinea.h"
#include "database/mStruttureMDB.h"
#include "einvoice/mCifraFirma.h"
#include "sdihub/HubSdi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace tg = tqGestioneTabelle;

// Expected supply names in the tests contain this value, as in FI.01234567890.2019060.0905.001, so
// a change here has to be made there too.
const QString HubDiProva::Nodo = QStringLiteral("01234567890");

HubDiProva::HubDiProva()
{
    // The structure comes before the opening, and the connection name given to ApriDatabase() is
    // the one hub() looks up later. Without the database no test can go on, hence qFatal, which
    // ends the program.
    mStruttureMDB::StrutturaGestioneSDI(Codice);
    if (!tg::ApriDatabase(tg::PercorsoAzienda, QStringLiteral("GestioneSDI"), mDittaInLinea::ConnessioneHub))
        qFatal("database del hub non aperto");
    // Every entry is a folder, StoricoDatiDaSdI.zip and DatiDaSdI.ER included, whatever their
    // names suggest. mkpath() creates the roots on the way and accepts folders that exist already.
    for (const char *c :
         {"TempDatiDaClienti", "StoricoDatiDaClienti", "XMLDaClienti", "DatiVersoSdI", "StoricoDatiVersoSdI",
          "EsitiFlussi", "StoricoDatiDaSdI", "TempDatiDaSdI", "StoricoDatiDaSdI.zip", "DatiDaSdI.ER", "FileFOXml",
          "TempDatiVersoClienti", "StoricoDatiVersoClienti", "FEDaInviare", "CERTS"})
        QDir().mkpath(radiceSdiLocale() + QString::fromLatin1(c));
    for (const char *c : {"DatiVersoSdI", "DatiVersoSdITest", "DatiDaSdI", "DatiDaSdITest", "Tespola/ArchivioSdI"})
        QDir().mkpath(radiceScambio() + QString::fromLatin1(c));
    QDir().mkpath(cartellaDeleghe() + QStringLiteral("ElenchiDaInviare"));
    QDir().mkpath(cartellaDeleghe() + QStringLiteral("ElenchiStorico"));
    // Written last, when the folders it names are in place. Designated initialisers must follow
    // the order in which the fields are declared.
    HubSdi::ScriviImpostazioni(
        {.nodo = Nodo,
         .radiceSdiLocale = radiceSdiLocale(),
         .radiceScambio = radiceScambio(),
         .serverWeb = QStringLiteral("ftp.intermediario.example"),
         .hostSdiLocale = QStringLiteral("serverhub"),
         .hostScambio = QStringLiteral("scambiosdi"),
         .cartellaDeleghe = cartellaDeleghe(),
         .cartellaInvioManuale = cartelle.radice() + QStringLiteral("varie/SDIDaInviareCliente/"),
         .nomeTrasferimento = QString()});
}

// Defined here, where CertificatiDiProva is a complete type: the header only declares it, and
// unique_ptr needs the full type to delete it.
HubDiProva::~HubDiProva() = default;

std::shared_ptr<tg::Connessione> HubDiProva::hub() const
{
    return tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneHub);
}

std::shared_ptr<tg::Connessione> HubDiProva::altroPcHub() const
{
    // Opens the file afresh instead of sharing the named connection, so the caller sees the
    // database as a separate user would, with its own transactions.
    return tg::Connessione::Apri(fileHub());
}

qint32 HubDiProva::riga(const QString &tabella, const AziendaDiProva::Riga &valori) const
{
    const auto [sql, parametri] = AziendaDiProva::IstruzioneInserimento(tabella, valori);
    hub()->Esegui(sql, parametri);
    // SQLite keeps the last row ID per connection, so this has to be read through the connection
    // that did the insert, before another insert on it.
    return hub()->Valore(QStringLiteral("SELECT last_insert_rowid()")).toInt();
}

QVariant HubDiProva::valoreHub(const QString &sql, const QVariantList &valori) const
{
    return hub()->Valore(sql, valori);
}

int HubDiProva::righeHub(const QString &tabella) const
{
    // A table name can't be bound as a parameter, so it is joined into the text.
    return hub()->Valore(QStringLiteral("SELECT count(*) FROM ") + tabella).toInt();
}

qint32 HubDiProva::delega(const QString &codiceFiscale, const QString &partitaIva, const QString &nominativo,
                          const QString &nominativo2) const
{
    return riga(QStringLiteral("Deleghe"), {{QStringLiteral("IdentificativoFiscaleCliente"), codiceFiscale},
                                            {QStringLiteral("PartitaIvaCliente"), partitaIva},
                                            {QStringLiteral("NominativoCliente"), nominativo},
                                            {QStringLiteral("NominativoCliente2"), nominativo2}});
}

qint32 HubDiProva::flusso(qint32 idDelega, const AziendaDiProva::Riga &campi) const
{
    // Works on a copy: IDDelega replaces whatever the caller gave, while Sospensione is set to
    // false only when the caller left it out, so a suspended flow can still be asked for.
    AziendaDiProva::Riga r = campi;
    r.insert(QStringLiteral("IDDelega"), idDelega);
    if (!r.contains(QStringLiteral("Sospensione")))
        r.insert(QStringLiteral("Sospensione"), false);
    return riga(QStringLiteral("DelegheDettagli"), r);
}

qint32 HubDiProva::pacchettoCliente(const QString &nome, const QList<ZipDiProva::Voce> &voci,
                                    const QDateTime &quando) const
{
    const QString zip = radiceSdiLocale() + QStringLiteral("TempDatiDaClienti/") + nome;
    ZipDiProva::Scrivi(zip, voci);
    // QFile::copy() refuses to overwrite, so an earlier copy with the same name is removed first;
    // otherwise the history would keep the old package.
    QFile::remove(radiceSdiLocale() + QStringLiteral("StoricoDatiDaClienti/") + nome);
    QFile::copy(zip, radiceSdiLocale() + QStringLiteral("StoricoDatiDaClienti/") + nome);
    // The identifier is derived from the package name, and the flags start at false, which leaves
    // the package waiting to be handled.
    return riga(QStringLiteral("DiarioFlussiWeb"),
                {{QStringLiteral("DataOraWeb"), quando.isValid() ? quando : QDateTime::currentDateTime()},
                 {QStringLiteral("TipoFlussoCliente"), 2},
                 {QStringLiteral("NomeFileClienteWeb"), nome},
                 {QStringLiteral("IdentificativoFiscaleClienteWeb"), HubSdi::IdentificativoPacchetto(nome)},
                 {QStringLiteral("TrattatoVersoSDI"), false},
                 {QStringLiteral("FEVersoCliente"), false},
                 {QStringLiteral("FEInviatoCliente"), false},
                 {QStringLiteral("FirmatoCifrato"), false},
                 {QStringLiteral("InviatoACliente"), false},
                 {QStringLiteral("Notifica"), false},
                 {QStringLiteral("FlagElimina"), false}});
}

qint32 HubDiProva::copiaFatturaEmessa(const QString &nome, const QString &identificativo) const
{
    // Two bytes are enough for a file that merely has to exist; it is not a readable archive. The
    // row differs from a client package by FEVersoCliente being true and by FENomeFileClienteWeb,
    // and it takes its identifier from the caller.
    QFile f(radiceSdiLocale() + QStringLiteral("TempDatiVersoClienti/") + nome);
    if (f.open(QIODevice::WriteOnly))
        f.write("PK");
    return riga(QStringLiteral("DiarioFlussiWeb"), {{QStringLiteral("DataOraWeb"), QDateTime::currentDateTime()},
                                                    {QStringLiteral("TipoFlussoCliente"), 2},
                                                    {QStringLiteral("NomeFileClienteWeb"), nome},
                                                    {QStringLiteral("FENomeFileClienteWeb"), nome},
                                                    {QStringLiteral("IdentificativoFiscaleClienteWeb"), identificativo},
                                                    {QStringLiteral("TrattatoVersoSDI"), false},
                                                    {QStringLiteral("FEVersoCliente"), true},
                                                    {QStringLiteral("FEInviatoCliente"), false},
                                                    {QStringLiteral("FirmatoCifrato"), false},
                                                    {QStringLiteral("InviatoACliente"), false},
                                                    {QStringLiteral("Notifica"), false},
                                                    {QStringLiteral("FlagElimina"), false}});
}

// The shared model has to outlive the single test, so it is placed next to the test's folder and
// not in it. With a root of /tmp/x/, chopped(1) gives /tmp/x and absolutePath() gives /tmp.
bool HubDiProva::creaCertificati()
{
    // Made once per test program (openssl's keys take a while), then copied.
    // Beside the test's own temporary folder, which each test removes.
    static QTemporaryDir modello(QFileInfo(cartelle.radice().chopped(1)).absolutePath() +
                                 QStringLiteral("/sdihub-certificati-XXXXXX"));
    static std::unique_ptr<CertificatiDiProva> fatti;
    if (!fatti) {
        fatti = std::make_unique<CertificatiDiProva>(modello.path() + QStringLiteral("/CERTS/"));
        if (!fatti->Crea()) {
            // The failed object is handed over so that certificati()->Errore() can tell the cause.
            // It also leaves fatti null, so the next call tries again.
            m_certificati = std::move(fatti);
            return false;
        }
    }
    const QString cartella = radiceSdiLocale() + QStringLiteral("CERTS/");
    // Each test gets its own copies and may delete a key without harming the model.
    for (const QString &f : QDir(fatti->Cartella()).entryList(QDir::Files))
        QFile::copy(fatti->Cartella() + f, cartella + f);
    // Refers to the copied folder with the model's pass phrase; Crea() is not called again,
    // because the keys are already there.
    m_certificati = std::make_unique<CertificatiDiProva>(cartella, fatti->PassPhrase());
    Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, mCifraFirma::ImpostazioneCartellaCertificati, cartella);
    Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, mCifraFirma::ImpostazionePassPhrase, fatti->PassPhrase());
    return true;
}
