#include "exchange/TrasferimentoDati.h"

#include "common/CauseErrori.h"
#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/FileCondivisi.h"
#include "common/IstruzioniPreparate.h"
#include "common/Orologio.h"
#include "common/Transazione.h"
#include "exchange/ArchivioEsportazioneDati.h"
#include "shell/cFileIni.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <tuple>
#include <vector>

namespace tg = tqGestioneTabelle;
namespace rc = RecordContabili;

const QString TrasferimentoDati::FileControllo = QStringLiteral("NORVEL96.INF");
const QString TrasferimentoDati::FileMovimenti = QStringLiteral("NORVEL96.MOV");
const QString TrasferimentoDati::FileRubrica = QStringLiteral("NORVEL96.RUB");
const QString TrasferimentoDati::FileMarcati = QStringLiteral("~NORVEL96.ESP");
const QString TrasferimentoDati::Temporaneo = QStringLiteral("~");
const QString TrasferimentoDati::MessaggioEsito = QStringLiteral("Trasferimento dati eseguito con successo!");
const QString TrasferimentoDati::MessaggioErrore =
    QStringLiteral("Si è verificato un errore durante il trasferimento dati; l'operazione viene annullata!");
const QString TrasferimentoDati::MessaggioConferma =
    QStringLiteral("Si è verificato un errore durante la registrazione dei dati trasferiti: i file di trasferimento "
                   "sono stati eliminati e l'operazione viene annullata!");
const QString TrasferimentoDati::MessaggioRipristino =
    QStringLiteral("Il trasferimento dati precedente si era interrotto dopo aver scritto i file per la contabilità: "
                   "è stato completato ora. Far importare i file alla contabilità prima di un nuovo trasferimento.");

namespace {

const QString Origine = QStringLiteral("TrasferimentoDati");

// The list of the rows a run marks: one line a row, its table and ID. No more
// than this is read back.
constexpr qint64 LimiteMarcati = 256LL * 1024 * 1024;
const QStringList TabelleMarcate = {QStringLiteral("FattureEmesse"), QStringLiteral("Incassi"),
                                    QStringLiteral("Rubrica")};

[[noreturn]] void Fallisce(const QString &perche)
{
    throw Errore(CodiciErrore::ErroreDatabase, perche, Origine);
}

// The program's message, and on the next line what went wrong.
QString ConCausa(const QString &messaggio, const std::exception &e)
{
    return messaggio + QStringLiteral("\r\n") + CauseErrori::Eccezione(e);
}

QString Si(bool si)
{
    return si ? QStringLiteral("Si") : QStringLiteral("No");
}

// A new transfer file: never written through a link or over anything that
// took the name after the old file was deleted.
void Crea(QFile &f)
{
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        Fallisce(QStringLiteral("Impossibile creare il file ") + f.fileName() + QStringLiteral(": ") +
                 CauseErrori::File(f));
}

void Scrivi(QFile &f, const QByteArray &dati)
{
    errno = 0;
    if (f.write(dati) != dati.size()) {
        const int errore = errno;
        Fallisce(QStringLiteral("Impossibile scrivere il file ") + f.fileName() + QStringLiteral(": ") +
                 CauseErrori::File(f, errore));
    }
}

// The records of a file gathered into blocks of about a megabyte, each
// written at once.
class Blocchi
{
public:
    explicit Blocchi(QFile &f) : m_f(f) { m_b.reserve(Blocco + 1024); }
    void Aggiungi(const QByteArray &record)
    {
        m_b += record;
        if (m_b.size() >= Blocco)
            Svuota();
    }
    void Svuota()
    {
        Scrivi(m_f, m_b);
        m_b.clear();
    }

private:
    static constexpr qsizetype Blocco = 1024 * 1024;
    QFile &m_f;
    QByteArray m_b;
};

void Chiudi(QFile &f)
{
    errno = 0;
    if (!f.flush()) {
        const int errore = errno;
        Fallisce(QStringLiteral("Impossibile scrivere il file ") + f.fileName() + QStringLiteral(": ") +
                 CauseErrori::File(f, errore));
    }
    f.close();
}

// The movements staged as they are built, each with its sort date
// ("yyyymmdd"), the document it belongs to and its staging order, and written
// sorted by those three: by date, the movements of one document together, an
// invoice before its collection of the same day. Kept in memory as the bytes
// of the file (a staging table cost four times the whole floor of the run).
class Appoggio
{
public:
    void Aggiungi(const QDate &data, qint64 partita, QByteArray record)
    {
        m_righe.push_back({data.year() * 10000 + data.month() * 100 + data.day(), partita, qint64(m_righe.size()),
                           std::move(record)});
    }
    // Every record in order, each fitted to the movement's length.
    void Scrivi(QFile &f)
    {
        std::sort(m_righe.begin(), m_righe.end(), [](const Riga &a, const Riga &b) {
            return std::tie(a.data, a.partita, a.ordine) < std::tie(b.data, b.partita, b.ordine);
        });
        Blocchi b(f);
        for (Riga &r : m_righe) {
            r.record.resize(rc::LunghezzaMovimento, ' ');
            b.Aggiungi(r.record);
        }
        b.Svuota();
    }

private:
    struct Riga
    {
        int data; // yyyymmdd
        qint64 partita;
        qint64 ordine;
        QByteArray record;
    };
    std::vector<Riga> m_righe;
};

} // namespace

TrasferimentoDati::TrasferimentoDati(std::shared_ptr<tg::Connessione> azienda, rc::Impostazioni imp, QString cartella,
                                     QDate massima)
    : m_azienda(std::move(azienda)), m_imp(std::move(imp)), m_cartella(std::move(cartella)), m_massima(massima)
{
    if (!m_cartella.isEmpty() && !m_cartella.endsWith(QLatin1Char('/')) && !m_cartella.endsWith(QLatin1Char('\\')))
        m_cartella += QLatin1Char('/');
}

// The control file first: without it the accounting program takes nothing.
void TrasferimentoDati::EliminaFile() const
{
    for (const QString &nome : {FileControllo, FileMovimenti, FileRubrica})
        QFile::remove(m_cartella + nome);
}

// The files of a run still under their temporary names, then its list of
// marks, and what a run killed while it wrote the control file or the list
// left under the hidden names of those writes.
void TrasferimentoDati::EliminaTemporanei() const
{
    for (const QString &nome : {FileControllo, FileMovimenti, FileRubrica})
        QFile::remove(m_cartella + Temporaneo + nome);
    QFile::remove(m_cartella + FileMarcati);
    FileCondivisi::RimuoviTemporanei(m_cartella + Temporaneo + FileControllo);
    FileCondivisi::RimuoviTemporanei(m_cartella + FileMarcati);
}

void TrasferimentoDati::ScriviChiave(const QString &chiave, const QString &valore) const
{
    const QString file = m_cartella + Temporaneo + FileControllo;
    QString causa;
    if (!cFileIni::ScriviValore(file, m_sezione, chiave, valore, &causa))
        Fallisce(QStringLiteral("Impossibile scrivere il file ") + file + QStringLiteral(": ") + causa);
}

void TrasferimentoDati::Passo() const
{
    if (m_avanzamento)
        m_avanzamento(m_fatto, m_totale);
}

// The three complete files take their names, the control file last, once
// they and the list of the rows marked are on the disk.
void TrasferimentoDati::Pubblica(const QStringList &marcati) const
{
    QString motivo;
    const QString elenco = m_cartella + FileMarcati;
    if (!FileCondivisi::Scrivi(elenco, marcati.join(QLatin1Char('\n')).toUtf8() + '\n', FileCondivisi::ModoFile,
                               &motivo) ||
        !FileCondivisi::Sincronizza(elenco))
        Fallisce(QStringLiteral("Impossibile scrivere il file ") + elenco + QStringLiteral(": ") + motivo);
    Passo();
    for (const QString &nome : {FileMovimenti, FileRubrica, FileControllo})
        if (!FileCondivisi::Sincronizza(m_cartella + Temporaneo + nome))
            Fallisce(QStringLiteral("Impossibile scrivere il file ") + m_cartella + Temporaneo + nome);
    for (const QString &nome : {FileMovimenti, FileRubrica, FileControllo}) {
        if (const int errore =
                FileCondivisi::RinominaSenzaSostituire(m_cartella + Temporaneo + nome, m_cartella + nome))
            Fallisce(QStringLiteral("Impossibile creare il file ") + m_cartella + nome + QStringLiteral(": ") +
                     CauseErrori::Sistema(QFileInfo(m_cartella + nome).isDir() ? EISDIR : errore));
        Passo();
    }
    FileCondivisi::Sincronizza(m_cartella);
}

bool TrasferimentoDati::RipristinaInterrotto()
{
    const QString elenco = m_cartella + FileMarcati;
    bool completato = false;
    if (QFileInfo(elenco).isFile()) {
        if (!QFileInfo(m_cartella + FileControllo).isFile()) {
            // The run stopped before its files stood: its marks were never committed.
            QFile::remove(m_cartella + FileMovimenti);
            QFile::remove(m_cartella + FileRubrica);
        } else {
            // Its files stood: its marks are stored now.
            QByteArray testo;
            QString motivo;
            if (!FileCondivisi::Leggi(elenco, LimiteMarcati, testo, &motivo))
                Fallisce(QStringLiteral("Impossibile leggere il file ") + elenco + QStringLiteral(": ") + motivo);
            QList<std::pair<QString, qint64>> righe;
            for (const QByteArray &riga : testo.split('\n')) {
                if (riga.trimmed().isEmpty())
                    continue;
                const QList<QByteArray> parti = riga.trimmed().split(' ');
                bool ok = false;
                const qint64 id = parti.value(1).toLongLong(&ok);
                const QString tabella = QString::fromLatin1(parti.value(0));
                if (parti.size() != 2 || !ok || !TabelleMarcate.contains(tabella))
                    Fallisce(QStringLiteral("Il file ") + elenco + QStringLiteral(" non è leggibile."));
                righe.append({tabella, id});
            }
            try {
                tg::Transazione t(m_azienda);
                for (const auto &[tabella, id] : std::as_const(righe))
                    m_azienda->Esegui(
                        QStringLiteral("UPDATE ") + tabella + QStringLiteral(" SET Esportato = 1 WHERE ID = ?"), {id});
                t.commit();
            } catch (const std::exception &e) {
                throw Errore(CodiciErrore::ErroreDatabase, ConCausa(MessaggioErrore, e), Origine);
            }
            completato = true;
        }
    }
    EliminaTemporanei();
    return completato;
}

void TrasferimentoDati::Avanza()
{
    ++m_fatto;
    if (m_avanzamento)
        m_avanzamento(m_fatto, m_totale);
}

TrasferimentoDati::Esito TrasferimentoDati::Esegui()
{
    Esito esito;
    if (RipristinaInterrotto()) {
        esito.ripristinato = true;
        return esito;
    }
    m_fatto = 0;
    m_totale = 1;
    EliminaFile();
    QFile movimenti(m_cartella + Temporaneo + FileMovimenti);
    QFile rubrica(m_cartella + Temporaneo + FileRubrica);
    QStringList righeMarcate; // "<table> <ID>" of every row marked
    tg::Transazione marche(m_azienda);
    try {
        Appoggio appoggio;
        ArchivioEsportazioneDati archivio(m_azienda);

        // The control file, first part.
        m_sezione = QStringLiteral("Dati");
        ScriviChiave(QStringLiteral("NumeroID"), Orologio::Adesso().toString(QStringLiteral("yyyyMMddhhmm")));
        ScriviChiave(QStringLiteral("Provenienza"), QStringLiteral("Velmorasti"));
        ScriviChiave(QStringLiteral("NomeFileMovimenti"), FileMovimenti);
        ScriviChiave(QStringLiteral("LunghezzaRecord"), QString::number(rc::LunghezzaMovimento));
        ScriviChiave(QStringLiteral("NomeFileRubrica"), FileRubrica);
        ScriviChiave(QStringLiteral("RecordRubrica"), QString::number(rc::LunghezzaCliente));
        ScriviChiave(QStringLiteral("ImportiInEuro"), QStringLiteral("Si"));
        m_sezione = QStringLiteral("Ditta");
        ScriviChiave(QStringLiteral("Codice"), m_imp.codiceAzienda);

        // What waits, each kind only when its causal is set.
        std::vector<rc::Documento> fatture, note;
        archivio.Documenti(m_massima, m_imp.causaleFatture.isEmpty() ? nullptr : &fatture,
                           m_imp.causaleNoteCredito.isEmpty() ? nullptr : &note);
        const std::vector<rc::Incasso> incassi =
            m_imp.causaleIncassi.isEmpty() ? std::vector<rc::Incasso>() : archivio.Incassi(m_massima);
        const std::vector<rc::Cliente> clienti = archivio.Clienti();
        ScriviChiave(QStringLiteral("Fatture"), Si(!fatture.empty() || !note.empty()));
        ScriviChiave(QStringLiteral("IncassiPagamenti"), Si(!incassi.empty()));
        ScriviChiave(QStringLiteral("Rubrica"), Si(!clienti.empty()));
        m_totale = 1 + int(fatture.size() + note.size() + incassi.size() + clienti.size());

        // The movements, staged and marked.
        QDate primo = Orologio::Oggi();
        QDate ultimo;
        const auto data = [&](const QDate &d) {
            if (!d.isValid())
                return;
            if (d < primo)
                primo = d;
            if (!ultimo.isValid() || d > ultimo)
                ultimo = d;
        };
        for (const std::vector<rc::Documento> *elenco : {&fatture, &note}) {
            for (const rc::Documento &d : *elenco) {
                Avanza();
                data(d.data);
                appoggio.Aggiungi(d.data, d.id, rc::ByteDocumento(d, m_imp));
                righeMarcate << QStringLiteral("FattureEmesse %1").arg(d.id);
                ++esito.fatture;
            }
        }
        for (const rc::Incasso &i : incassi) {
            Avanza();
            data(i.data);
            appoggio.Aggiungi(i.data, i.idFattura, rc::ByteIncasso(i, m_imp));
            righeMarcate << QStringLiteral("Incassi %1").arg(i.id);
            ++esito.incassi;
        }
        // The rows written are marked: the transaction has held the write
        // lock since they were read, so the same selections mark exactly them.
        const auto marcati = [](int righe, size_t scritti) {
            if (righe != int(scritti))
                Fallisce(QStringLiteral("Le righe contrassegnate non corrispondono a quelle trasferite."));
        };
        if (!m_imp.causaleFatture.isEmpty())
            marcati(archivio.MarcaDocumenti(false, m_massima), fatture.size());
        if (!m_imp.causaleNoteCredito.isEmpty())
            marcati(archivio.MarcaDocumenti(true, m_massima), note.size());
        if (!m_imp.causaleIncassi.isEmpty())
            marcati(archivio.MarcaIncassi(m_massima), incassi.size());

        // The movements file, in date order.
        Crea(movimenti);
        appoggio.Scrivi(movimenti);
        Chiudi(movimenti);

        // The customers file.
        Crea(rubrica);
        Blocchi b(rubrica);
        for (const rc::Cliente &k : clienti) {
            Avanza();
            b.Aggiungi(rc::ByteCliente(k));
            righeMarcate << QStringLiteral("Rubrica %1").arg(k.id);
            ++esito.clienti;
        }
        b.Svuota();
        Chiudi(rubrica);
        marcati(archivio.MarcaClienti(), clienti.size());

        // The control file, last part.
        if (ultimo.isValid()) {
            esito.primo = primo;
            esito.ultimo = ultimo;
        }
        ScriviChiave(QStringLiteral("PrimoMovimento"),
                     ultimo.isValid() ? primo.toString(QStringLiteral("dd/MM/yy")) : QString());
        ScriviChiave(QStringLiteral("UltimoMovimento"),
                     ultimo.isValid() ? ultimo.toString(QStringLiteral("dd/MM/yy")) : QString());
        Passo();

        // The three files in place, the control file last.
        Pubblica(righeMarcate);
    } catch (const std::exception &e) {
        marche.rollback();
        movimenti.close();
        rubrica.close();
        EliminaFile();
        EliminaTemporanei();
        throw Errore(CodiciErrore::ErroreDatabase, ConCausa(MessaggioErrore, e), Origine);
    }
    try {
        marche.commit();
    } catch (const std::exception &e) {
        EliminaFile();
        EliminaTemporanei();
        throw Errore(CodiciErrore::ErroreDatabase, ConCausa(MessaggioConferma, e), Origine);
    }
    Passo();
    // The marks stand: their list is no longer needed.
    QFile::remove(m_cartella + FileMarcati);
    return esito;
}
