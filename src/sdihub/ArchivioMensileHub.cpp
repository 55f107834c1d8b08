#include "sdihub/ArchivioMensileHub.h"

#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/Recordset.h"
#include "common/Transazione.h"
#include "common/tqSistema.h"
#include "database/TabelleArchiviMinori.h"
#include "database/mStruttureMDB.h"
#include "sdihub/HubSdi.h"

#include <QCryptographicHash>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace tg = tqGestioneTabelle;
using namespace mStruttureMDB;

namespace ArchivioMensileHub {

namespace {

constexpr int PrimoAnno = 2019;
constexpr int MassimoNomiIncompleti = 5;
const QString NomeDatabase = QStringLiteral("GestioneSDI");
const QString EtichettaBlocco = QStringLiteral("Copia Archivio SdI Mese");

bool nomeSemplice(const QString &nome)
{
    return !nome.isEmpty() && nome != QLatin1String(".") && nome != QLatin1String("..") &&
           !nome.contains(QLatin1Char('/')) && !nome.contains(QLatin1Char('\\'));
}

QByteArray impronta(const QString &percorso)
{
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f))
        return {};
    return h.result();
}

[[noreturn]] void copiaNonRiuscita(const QString &origine, const QString &destinazione, const QString &causa)
{
    throw Errore(0, QStringLiteral("Copia del file ") + origine + QStringLiteral(" in ") + destinazione +
                        QStringLiteral(" non riuscita: ") + causa +
                        QStringLiteral("\r\nL'archiviazione è stata interrotta; il file è rimasto al suo posto."));
}

// The archive row already there for a working row (a move stopped midway and
// run again), matched on the fields carried.
QVariant rigaEsistente(tg::Connessione &archivio, const QString &tabella, const QStringList &campi,
                       const QVariantList &valori)
{
    QString sql = QStringLiteral("SELECT ID FROM ") + tabella + QStringLiteral(" WHERE ");
    for (int i = 0; i < campi.size(); ++i) {
        if (i > 0)
            sql += QStringLiteral(" AND ");
        sql += campi.at(i) + QStringLiteral(" IS ?");
    }
    sql += QStringLiteral(" ORDER BY ID LIMIT 1");
    return archivio.Valore(sql, valori);
}

qint64 scriviRiga(tg::Connessione &archivio, const QString &tabella, const QStringList &campi,
                  const QVariantList &valori)
{
    const QVariant esistente = rigaEsistente(archivio, tabella, campi, valori);
    if (!esistente.isNull())
        return esistente.toLongLong();
    QString segnaposti;
    for (int i = 0; i < campi.size(); ++i)
        segnaposti += i > 0 ? QStringLiteral(", ?") : QStringLiteral("?");
    archivio.Esegui(QStringLiteral("INSERT INTO ") + tabella + QStringLiteral(" (") + campi.join(QStringLiteral(", ")) +
                        QStringLiteral(") VALUES (") + segnaposti + QLatin1Char(')'),
                    valori);
    return archivio.Valore(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
}

QVariantList valoriDi(const tg::Recordset &rs, const QStringList &campi)
{
    QVariantList v;
    v.reserve(campi.size());
    for (const QString &c : campi)
        v << rs.Valore(c);
    return v;
}

const QStringList CampiWeb = {
    QStringLiteral("DataOraWeb"),
    QStringLiteral("TipoFlussoCliente"),
    QStringLiteral("NomeFileClienteWeb"),
    QStringLiteral("NomeFileSDIWeb"),
    QStringLiteral("FENomeFileClienteWeb"),
    QStringLiteral("IdentificativoFiscaleClienteWeb"),
    QStringLiteral("NumeroEmesseWeb"),
    QStringLiteral("NumeroRicevuteWeb"),
    QStringLiteral("NumeroNotificheWeb"),
    QStringLiteral("TrattatoVersoSDI"),
    QStringLiteral("FEVersoCliente"),
    QStringLiteral("FEInviatoCliente"),
    QStringLiteral("FirmatoCifrato"),
    QStringLiteral("InviatoACliente"),
    QStringLiteral("Notifica"),
};
const QStringList CampiGestione = {
    QStringLiteral("DataOraSDI"),           QStringLiteral("TipoFlussoSDI"),  QStringLiteral("NomeFileSDI"),
    QStringLiteral("NumeroEmesse"),         QStringLiteral("NumeroRicevute"), QStringLiteral("NumeroNotifiche"),
    QStringLiteral("TrattatoVersoCliente"), QStringLiteral("EsitoFlusso"),
};
const QStringList CampiDettaglio = {
    QStringLiteral("NomeFileCliente"),
    QStringLiteral("NomeFileOriginaleSDI"),
    QStringLiteral("IdentificativoFiscaleCliente"),
    QStringLiteral("SiglaNotifica"),
    QStringLiteral("IdentificativoSdI"),
};

// Rows are written in batches, one transaction on each connection per batch:
// a stop keeps what was done (the rows and their files go together), and a
// move run again skips the rows already archived.
class Lotto
{
public:
    Lotto(tg::Connessione &hub, tg::Connessione &archivio) : m_hub(hub), m_archivio(archivio) { inizia(); }
    ~Lotto()
    {
        if (m_aperto) {
            try {
                conferma();
            } catch (...) {
            }
        }
    }
    Lotto(const Lotto &) = delete;
    Lotto &operator=(const Lotto &) = delete;
    void Passo()
    {
        if (++m_righe % DimensioneLotto == 0) {
            conferma();
            inizia();
        }
    }
    void Chiudi()
    {
        if (m_aperto)
            conferma();
    }

private:
    static constexpr int DimensioneLotto = 500;
    void inizia()
    {
        m_archivio.IniziaTransazione();
        m_hub.IniziaTransazione();
        m_aperto = true;
    }
    void conferma()
    {
        m_aperto = false;
        m_archivio.ConfermaTransazione();
        m_hub.ConfermaTransazione();
    }
    tg::Connessione &m_hub;
    tg::Connessione &m_archivio;
    int m_righe = 0;
    bool m_aperto = false;
};

const QString CondizioneMeseWeb = QStringLiteral("substr(NomeFileSDIWeb,16,7)>=? AND substr(NomeFileSDIWeb,16,7)<=?");
const QString CondizioneMeseGestione = QStringLiteral("substr(NomeFileSDI,16,7)>=? AND substr(NomeFileSDI,16,7)<=?");

int copiaDiarioFlussiWeb(tg::Connessione &hub, tg::Connessione &archivio, const VoceMese &mese, const QString &a,
                         EsitoCopia &esito, const Avanzamento &avanzamento)
{
    hub.Esegui(QStringLiteral("UPDATE DiarioFlussiWeb SET FlagElimina=0"));
    const auto hubCondivisa = std::shared_ptr<tg::Connessione>(&hub, [](tg::Connessione *) {});
    tg::Recordset rs(hubCondivisa,
                     QStringLiteral("SELECT * FROM DiarioFlussiWeb WHERE ") + CondizioneMeseWeb +
                         QStringLiteral(" ORDER BY ID"),
                     {mese.primoGiorno, mese.ultimoGiorno});
    const int totale = rs.RecordCount();
    int numero = 0;
    auto eliminaMarcate = [&hub] { hub.Esegui(QStringLiteral("DELETE FROM DiarioFlussiWeb WHERE FlagElimina")); };
    try {
        Lotto lotto(hub, archivio);
        for (; !rs.Eof(); rs.MoveNext(), lotto.Passo()) {
            ++numero;
            if (avanzamento)
                avanzamento(QStringLiteral("1)DiarioFlussiWeb ") + QString::number(numero) + QStringLiteral(" di ") +
                            QString::number(totale));
            const QString sdi = rs.Valore(QStringLiteral("NomeFileSDIWeb")).toString();
            const QString cliente = rs.Valore(QStringLiteral("NomeFileClienteWeb")).toString();
            // Files first: a failed copy leaves the row as it was.
            if (sdi.startsWith(QLatin1String("FI"))) {
                esito.fileSpostati +=
                    SpostaFile(sdi, HubSdi::StoricoDatiVersoSdI(), a + QStringLiteral("StoricoDatiVersoSdI/"));
                if (nomeSemplice(cliente) && QFileInfo(HubSdi::StoricoDatiDaClienti() + cliente).isFile()) {
                    const QString archiviato = a + QStringLiteral("StoricoDatiDaClienti/");
                    // The copy is checked first, its list read from it, then the package goes.
                    esito.fileSpostati += SpostaFile(cliente, HubSdi::StoricoDatiDaClienti(), archiviato);
                    esito.fileSpostati += SpostaFileElencoZip(archiviato + cliente, HubSdi::XMLDaClienti(),
                                                              a + QStringLiteral("XMLDaClienti/"));
                }
                QString n = sdi.mid(2);
                n.replace(QLatin1String(".zip"), QLatin1String(".xml"));
                esito.fileSpostati +=
                    SpostaFile(QStringLiteral("EO") + n, HubSdi::EsitiFlussi(), a + QStringLiteral("EsitiFlussi/"));
            } else if (sdi.startsWith(QLatin1String("FO"))) {
                esito.fileSpostati +=
                    SpostaFile(sdi, HubSdi::StoricoDatiDaSdIZip(), a + QStringLiteral("StoricoDatiDaSdI.zip/"));
                esito.fileSpostati += SpostaFile(cliente, HubSdi::StoricoDatiVersoClienti(),
                                                 a + QStringLiteral("StoricoDatiVersoClienti/"));
            }
            (void)scriviRiga(archivio, QStringLiteral("DiarioFlussiWeb"), CampiWeb, valoriDi(rs, CampiWeb));
            hub.Esegui(QStringLiteral("UPDATE DiarioFlussiWeb SET FlagElimina=1 WHERE ID=?"),
                       {rs.Valore(QStringLiteral("ID"))});
            ++esito.righeWeb;
        }
        lotto.Chiudi();
    } catch (...) {
        eliminaMarcate();
        throw;
    }
    eliminaMarcate();
    return numero;
}

void copiaDiarioFlussiGestioneSDI(tg::Connessione &hub, tg::Connessione &archivio, const VoceMese &mese,
                                  const QString &a, EsitoCopia &esito, const Avanzamento &avanzamento)
{
    hub.Esegui(QStringLiteral("UPDATE DiarioFlussiGestioneSDI SET FlagElimina=0"));
    const auto hubCondivisa = std::shared_ptr<tg::Connessione>(&hub, [](tg::Connessione *) {});
    tg::Recordset rs(hubCondivisa,
                     QStringLiteral("SELECT * FROM DiarioFlussiGestioneSDI WHERE ") + CondizioneMeseGestione +
                         QStringLiteral(" ORDER BY ID"),
                     {mese.primoGiorno, mese.ultimoGiorno});
    const int totale = rs.RecordCount();
    int numero = 0;
    auto eliminaMarcate = [&hub] {
        hub.Esegui(QStringLiteral("DELETE FROM DiarioFlussiGestioneSDI WHERE FlagElimina"));
    };
    try {
        Lotto lotto(hub, archivio);
        for (; !rs.Eof(); rs.MoveNext(), lotto.Passo()) {
            ++numero;
            if (avanzamento)
                avanzamento(QStringLiteral("2)DiarioFlussiGestioneSDI ") + QString::number(numero) +
                            QStringLiteral(" di ") + QString::number(totale));
            const QVariant id = rs.Valore(QStringLiteral("ID"));
            tg::Recordset dettagli(hubCondivisa,
                                   QStringLiteral("SELECT * FROM DiarioFlussiGestioneSDIDettagli WHERE "
                                                  "IDDiarioFlussiGestioneSDI=? ORDER BY ID"),
                                   {id});
            for (; !dettagli.Eof(); dettagli.MoveNext()) {
                const QString originale = dettagli.Valore(QStringLiteral("NomeFileOriginaleSDI")).toString();
                if (nomeSemplice(originale))
                    esito.fileSpostati += SpostaFile(originale, HubSdi::FileFOXml(), a + QStringLiteral("FileFOXml/"));
            }
            // Header and details together in the archive.
            tg::Transazione t(std::shared_ptr<tg::Connessione>(&archivio, [](tg::Connessione *) {}));
            const qint64 idArchivio = scriviRiga(archivio, QStringLiteral("DiarioFlussiGestioneSDI"), CampiGestione,
                                                 valoriDi(rs, CampiGestione));
            for (dettagli.MoveFirst(); !dettagli.Eof(); dettagli.MoveNext()) {
                QStringList campi = CampiDettaglio;
                campi.prepend(QStringLiteral("IDDiarioFlussiGestioneSDI"));
                QVariantList valori = valoriDi(dettagli, CampiDettaglio);
                valori.prepend(idArchivio);
                (void)scriviRiga(archivio, QStringLiteral("DiarioFlussiGestioneSDIDettagli"), campi, valori);
            }
            t.commit();
            hub.Esegui(QStringLiteral("UPDATE DiarioFlussiGestioneSDI SET FlagElimina=1 WHERE ID=?"), {id});
            ++esito.righeGestione;
        }
        lotto.Chiudi();
    } catch (...) {
        eliminaMarcate();
        throw;
    }
    eliminaMarcate();
}

} // namespace

QStringList SottoCartelle()
{
    return {QStringLiteral("StoricoDatiVersoSdI"),
            QStringLiteral("StoricoDatiDaClienti"),
            QStringLiteral("XMLDaClienti"),
            QStringLiteral("EsitiFlussi"),
            QStringLiteral("StoricoDatiDaSdI.zip"),
            QStringLiteral("StoricoDatiVersoClienti"),
            QStringLiteral("FileFOXml")};
}

QString DataGiuliana(const QDate &data)
{
    return QStringLiteral("%1%2")
        .arg(data.year(), 4, 10, QLatin1Char('0'))
        .arg(data.dayOfYear(), 3, 10, QLatin1Char('0'));
}

QString NomeMese(int mese)
{
    static const char *const nomi[] = {"Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
                                       "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};
    if (mese < 1 || mese > 12)
        return {};
    return QString::fromLatin1(nomi[mese - 1]);
}

QList<VoceMese> ElencoMesi(const QDate &oggi, const QString &voceZero)
{
    QList<VoceMese> elenco{{voceZero, {}, {}, {}}};
    for (int anno = PrimoAnno; anno <= oggi.year(); ++anno) {
        const int ultimo = anno < oggi.year() ? 12 : oggi.month();
        for (int mese = 1; mese <= ultimo; ++mese) {
            const QDate primo(anno, mese, 1);
            const QString cartella = QStringLiteral("%1-%2").arg(anno).arg(mese, 2, 10, QLatin1Char('0'));
            elenco.append({cartella + QStringLiteral(" (") + NomeMese(mese) + QLatin1Char(' ') + QString::number(anno) +
                               QLatin1Char(')'),
                           DataGiuliana(primo), DataGiuliana(primo.addDays(primo.daysInMonth() - 1)),
                           cartella + QLatin1Char('/')});
        }
    }
    return elenco;
}

QString CartellaArchivio(const VoceMese &voce)
{
    if (voce.cartella.isEmpty())
        return {};
    return HubSdi::ArchivioSdI() + voce.cartella;
}

QString PrefissoMese(const QString &cartellaMese)
{
    QString c = cartellaMese;
    while (c.endsWith(QLatin1Char('/')) || c.endsWith(QLatin1Char('\\')))
        c.chop(1);
    const int trattino = c.lastIndexOf(QLatin1Char('-'));
    if (trattino < 4 || c.size() - trattino - 1 != 2)
        return {};
    bool ok = false;
    const int mese = c.mid(trattino + 1, 2).toInt(&ok);
    const QString anno = c.mid(trattino - 4, 4);
    if (!ok || NomeMese(mese).isEmpty())
        return {};
    return NomeMese(mese) + QLatin1Char(' ') + anno + QStringLiteral(" - ");
}

bool StrutturaEsiste(const QString &cartellaMese)
{
    return !cartellaMese.isEmpty() && QFileInfo(cartellaMese + NomeDatabase + QStringLiteral(".db")).isFile();
}

void CreaStruttura(const QString &cartellaMese)
{
    for (const QString &s : SottoCartelle())
        if (!QDir().mkpath(cartellaMese + s))
            throw Errore(0, QStringLiteral("Impossibile creare la cartella ") + cartellaMese + s);
    ApriStruttura(cartellaMese, NomeDatabase);
    if (!StrutturaAperta())
        throw Errore(0, QStringLiteral("Impossibile creare l'archivio ") + cartellaMese + NomeDatabase +
                            QStringLiteral(".db"));
    StrutturaTabellaDiarioFlussiWeb();
    StrutturaTabellaDiarioFlussiGestioneSDI();
    StrutturaTabellaDiarioFlussiGestioneSDIDettagli();
    CreaRelazione(QStringLiteral("DiarioFlussiGestioneSDI"), QStringLiteral("ID"),
                  QStringLiteral("DiarioFlussiGestioneSDIDettagli"), QStringLiteral("IDDiarioFlussiGestioneSDI"));
    if (!ChiudiStruttura() || !StrutturaEsiste(cartellaMese))
        throw Errore(0, QStringLiteral("Impossibile creare l'archivio ") + cartellaMese + NomeDatabase +
                            QStringLiteral(".db"));
}

QList<FlussoIncompleto> FlussiIncompleti(const std::shared_ptr<tg::Connessione> &hub, const VoceMese &mese)
{
    QList<FlussoIncompleto> flussi;
    const QVariantList mesi = {mese.primoGiorno, mese.ultimoGiorno};
    auto aggiungi = [&](const QString &sql, const QString &motivo) {
        tg::Recordset rs(hub, sql, mesi);
        for (; !rs.Eof(); rs.MoveNext())
            flussi.append({rs.Valore(QStringLiteral("Nome")).toString(), motivo});
    };
    aggiungi(QStringLiteral("SELECT NomeFileClienteWeb AS Nome FROM DiarioFlussiWeb WHERE ") + CondizioneMeseWeb +
                 QStringLiteral(" AND TipoFlussoCliente=2 AND COALESCE(FEVersoCliente,0)=0 AND "
                                "COALESCE(FirmatoCifrato,0)=0 ORDER BY ID"),
             QStringLiteral("pacchetto non consegnato allo SdI"));
    aggiungi(QStringLiteral("SELECT NomeFileSDI AS Nome FROM DiarioFlussiGestioneSDI WHERE ") + CondizioneMeseGestione +
                 QStringLiteral(" AND TipoFlussoSDI=1 AND COALESCE(EsitoFlusso,'')='' ORDER BY ID"),
             QStringLiteral("fornitura senza esito"));
    aggiungi(QStringLiteral("SELECT NomeFileSDI AS Nome FROM DiarioFlussiGestioneSDI WHERE ") + CondizioneMeseGestione +
                 QStringLiteral(" AND TipoFlussoSDI=2 AND COALESCE(TrattatoVersoCliente,0)=0 ORDER BY ID"),
             QStringLiteral("fornitura non smistata ai clienti"));
    aggiungi(QStringLiteral("SELECT NomeFileClienteWeb AS Nome FROM DiarioFlussiWeb WHERE ") + CondizioneMeseWeb +
                 QStringLiteral(" AND ((TipoFlussoCliente=1 AND COALESCE(InviatoACliente,0)=0) OR "
                                "(COALESCE(FEVersoCliente,0)<>0 AND COALESCE(FEInviatoCliente,0)=0)) ORDER BY ID"),
             QStringLiteral("file non ancora inviato al cliente"));
    return flussi;
}

QString TestoFlussiIncompleti(const QList<FlussoIncompleto> &flussi)
{
    QString testo =
        QStringLiteral("Il mese contiene ") + QString::number(flussi.size()) + QStringLiteral(" flussi non conclusi:");
    for (int i = 0; i < flussi.size() && i < MassimoNomiIncompleti; ++i)
        testo +=
            QStringLiteral("\r\n") + flussi.at(i).nome + QStringLiteral(" (") + flussi.at(i).motivo + QLatin1Char(')');
    if (flussi.size() > MassimoNomiIncompleti)
        testo += QStringLiteral("\r\n...");
    testo += QStringLiteral("\r\n\r\nIl mese non è stato archiviato.");
    return testo;
}

bool SpostaFile(const QString &nome, const QString &origine, const QString &destinazione)
{
    if (!nomeSemplice(nome) || origine.isEmpty())
        return false;
    const QString sorgente = origine + nome;
    const QFileInfo info(sorgente);
    if (!info.exists() && !info.isSymLink())
        return false;
    if (info.isSymLink() || !info.isFile())
        copiaNonRiuscita(sorgente, destinazione, QStringLiteral("non è un file regolare"));
    if (!QDir().mkpath(destinazione))
        copiaNonRiuscita(sorgente, destinazione, QStringLiteral("cartella di destinazione non disponibile"));
    const QString bersaglio = destinazione + nome;
    // Within one file system the file is renamed, whole or not at all.
    if (std::rename(QFile::encodeName(sorgente).constData(), QFile::encodeName(bersaglio).constData()) == 0)
        return true;
    const QString parziale = destinazione + QLatin1Char('.') + nome + QStringLiteral(".part");
    QFile::remove(parziale);
    if (!QFile::copy(sorgente, parziale))
        copiaNonRiuscita(sorgente, destinazione, QStringLiteral("scrittura non riuscita"));
    const QByteArray attesa = impronta(sorgente);
    if (attesa.isEmpty() || QFileInfo(parziale).size() != info.size() || impronta(parziale) != attesa) {
        QFile::remove(parziale);
        copiaNonRiuscita(sorgente, destinazione, QStringLiteral("la copia non corrisponde all'originale"));
    }
    if (QFileInfo::exists(bersaglio) && !QFile::remove(bersaglio)) {
        QFile::remove(parziale);
        copiaNonRiuscita(sorgente, destinazione, QStringLiteral("il file esistente non si può sostituire"));
    }
    if (!QFile::rename(parziale, bersaglio)) {
        QFile::remove(parziale);
        copiaNonRiuscita(sorgente, destinazione, QStringLiteral("scrittura non riuscita"));
    }
    if (!QFile::remove(sorgente))
        throw Errore(0, QStringLiteral("Il file ") + sorgente +
                            QStringLiteral(" è stato archiviato ma non si può eliminare dalla cartella di lavoro."));
    return true;
}

int SpostaFileElencoZip(const QString &fileZip, const QString &origine, const QString &destinazione)
{
    QStringList voci;
    try {
        voci = tqSistema::VociZip(fileZip);
    } catch (const Errore &) {
        return 0; // a damaged package lists nothing
    }
    int spostati = 0;
    for (const QString &voce : voci)
        if (nomeSemplice(voce))
            spostati += SpostaFile(voce, origine, destinazione) ? 1 : 0;
    return spostati;
}

EsitoCopia CopiaMese(const std::shared_ptr<tg::Connessione> &hub, const VoceMese &mese, const QString &cartellaMese,
                     const Avanzamento &avanzamento)
{
    if (mese.cartella.isEmpty())
        throw Errore(0, MessaggioMeseNonSelezionato);
    if (!StrutturaEsiste(cartellaMese))
        throw Errore(0, MessaggioStrutturaInesistente);
    HubSdi::GuardiaBloccoFlussi blocco(EtichettaBlocco);
    if (!blocco.Preso())
        throw Errore(0, HubSdi::TestoBloccoFlussi());
    const QList<FlussoIncompleto> incompleti = FlussiIncompleti(hub, mese);
    if (!incompleti.isEmpty())
        throw Errore(0, TestoFlussiIncompleti(incompleti));
    // A journal table missing from the archive is added first (with the
    // sub-folders), then the archive is reached on a connection of this run only.
    {
        const std::shared_ptr<tg::Connessione> verifica =
            tg::Connessione::Apri(cartellaMese + NomeDatabase + QStringLiteral(".db"), false);
        const bool completo = verifica->EsisteTabella(QStringLiteral("DiarioFlussiWeb")) &&
                              verifica->EsisteTabella(QStringLiteral("DiarioFlussiGestioneSDI")) &&
                              verifica->EsisteTabella(QStringLiteral("DiarioFlussiGestioneSDIDettagli"));
        verifica->Chiudi();
        if (!completo)
            CreaStruttura(cartellaMese);
    }
    for (const QString &s : SottoCartelle())
        if (!QDir().mkpath(cartellaMese + s))
            throw Errore(0, QStringLiteral("Impossibile creare la cartella ") + cartellaMese + s);
    const std::shared_ptr<tg::Connessione> archivio =
        tg::Connessione::Apri(cartellaMese + NomeDatabase + QStringLiteral(".db"), false);
    // The look-ups of rows already archived.
    archivio->Esegui(
        QStringLiteral("CREATE INDEX IF NOT EXISTS idxArchivioNomeFileSDIWeb ON DiarioFlussiWeb (NomeFileSDIWeb)"));
    archivio->Esegui(
        QStringLiteral("CREATE INDEX IF NOT EXISTS idxArchivioNomeFileSDI ON DiarioFlussiGestioneSDI (NomeFileSDI)"));
    archivio->Esegui(QStringLiteral("CREATE INDEX IF NOT EXISTS idxArchivioIDDiarioFlussiGestioneSDI ON "
                                    "DiarioFlussiGestioneSDIDettagli (IDDiarioFlussiGestioneSDI)"));
    EsitoCopia esito;
    copiaDiarioFlussiWeb(*hub, *archivio, mese, cartellaMese, esito, avanzamento);
    copiaDiarioFlussiGestioneSDI(*hub, *archivio, mese, cartellaMese, esito, avanzamento);
    archivio->Chiudi();
    return esito;
}

} // namespace ArchivioMensileHub
