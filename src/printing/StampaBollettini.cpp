/*
 * Draws payment slips one after another on a single cMotoreStampa job. Stampa declares the header
 * and footer, starts the job, then for each row settles where the texts begin and hands that point
 * to StampaBollettino, which places the texts at offsets from it. FileBollettino only looks for a
 * picture and does not touch the job; Stampa takes a picture's path as a parameter. Once the job
 * has started, each way out goes through ChiudiStampa, whose result is returned.
 */
#include "printing/StampaBollettini.h"

#include "platform/cMotoreStampa.h"
#include "printing/TestiStampa.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Where the texts start over the picture of the blank slip, and where the picture goes.
constexpr qint16 VerticaleImmagine = 109;
constexpr qint16 OrizzontaleImmagine = 2;
constexpr double XImmagine = 5;
constexpr double YImmagine = 98;

enum Allineamento { Nessuno = 0, Sinistra = 1, Destra = 2 };

// The collection code must be present: it is dereferenced here, and StampaBollettino tests it
// before calling.
QString Riferimento(const RigaBollettino &r)
{
    return QStringLiteral("Rif. ") + r.codiceIncasso->trimmed();
}

// v counts down the page and h across it. Over the picture they are 109 and 2, so the invoice text
// goes to 138 down, at 22 across for the left part and 147 for the right.
void StampaBollettino(cMotoreStampa &job, const RigaBollettino &r, double v, double h)
{
    job.Carattere().Bold = false;
    job.Carattere().Size = 10;
    const QString importo = r.importo.formatta(QStringLiteral("#,##0.00"));
    job.ScriviTesto(importo, Destra, v, h + 128, false);
    job.ScriviTesto(importo, Destra, v, h + 290, true);
    job.Carattere().Size = 9;

    const QString fattura = QStringLiteral("Ft. n° ") + TestiStampa::ConSegno(r.numero) + QStringLiteral(" del ") +
                            r.data.toString(QStringLiteral("dd/MM/yyyy"));
    job.ScriviTesto(fattura, Sinistra, v + 29, h + 20, false);
    job.ScriviTesto(fattura, Sinistra, v + 29, h + 145, true);
    if (r.codiceIncasso) {
        // The vertical argument is 0 and not v, so the vertical offset plays no part here; h still
        // shifts both copies.
        job.ScriviTesto(Riferimento(r), Destra, 0, h + 127, false);
        job.ScriviTesto(Riferimento(r), Destra, 0, h + 289, false);
    }
    job.ScriviTesto(r.ragioneSociale, Sinistra, v + 44, h + 19, false);
    job.ScriviTesto(r.ragioneSociale, Sinistra, v + 42, h + 191, true);
    job.ScriviTesto(r.indirizzo, Sinistra, v + 50, h + 19, false);
    job.ScriviTesto(r.indirizzo, Sinistra, v + 56, h + 191, true);
    job.ScriviTesto(r.cap, Sinistra, v + 55, h + 19, false);
    job.ScriviTesto(r.comune, Sinistra, v + 55, h + 35, true);
    job.ScriviTesto(r.cap, Sinistra, v + 64, h + 191, false);
    job.ScriviTesto(r.comune, Sinistra, v + 64, h + 218, true);
}

} // namespace

namespace StampaBollettini {

QString FileBollettino(const QString &cartellaAzienda, const QString &cartellaProgramma)
{
    for (const QString &cartella : {cartellaAzienda, cartellaProgramma}) {
        if (cartella.isEmpty())
            continue;
        const QDir dir(cartella);
        // Name filters ignore case; the exact spelling is tried before the others.
        QStringList nomi = dir.entryList({QStringLiteral("Bollettino.jpg")}, QDir::Files | QDir::Hidden, QDir::Name);
        // removeAll tells whether the exact spelling was listed, and prepend puts it back in front
        // of the other spellings.
        if (nomi.removeAll(QStringLiteral("Bollettino.jpg")) > 0)
            nomi.prepend(QStringLiteral("Bollettino.jpg"));
        for (const QString &nome : std::as_const(nomi)) {
            const QFileInfo fi(dir.filePath(nome));
            // isFile follows links, so a link to a regular file would pass without the first test.
            if (!fi.isSymLink() && fi.isFile())
                return fi.filePath();
        }
    }
    return QString();
}

bool Stampa(QWidget *proprietario, const QList<RigaBollettino> &righe, qint16 verticale, qint16 orizzontale,
            const QString &immagine)
{
    cMotoreStampa job;
    job.FormProprietario(proprietario);
    job.TipoStampa(2);
    job.IniziaDocumento();
    job.Carattere().Name = QStringLiteral("Arial");

    job.IniziaIntestazione();
    job.Carattere().Size = 10;
    job.Carattere().Bold = false;
    job.FineIntestazione();

    job.IniziaPiede();
    job.Carattere().Bold = false;
    job.Carattere().Size = 10;
    job.ScriviTesto(QStringLiteral(" "), Nessuno, 0, 0, true);
    job.FinePiede();

    if (!job.IniziaStampa(QStringLiteral("Bollettini"), 9, 5, 0, 0, int(righe.size())))
        return false;

    job.Carattere().Size = 9;
    job.RigaSuccessiva();
    job.OpzioneAvvio(true);

    int fatti = 0;
    for (const RigaBollettino &r : righe) {
        if (job.Interrotta())
            return job.ChiudiStampa();
        double v = verticale;
        double h = orizzontale;
        if (!immagine.isEmpty()) {
            // The typed offsets are dropped here, because the texts have to match the picture,
            // which is drawn at its own fixed place.
            v = VerticaleImmagine;
            h = OrizzontaleImmagine;
            job.StampaImmagine(XImmagine, YImmagine, immagine, 0, 0);
        }
        StampaBollettino(job, r, v, h);
        job.ImpostaAvanzamento(++fatti);
        // A cancel during the slip closes the job at once, skipping the FineDocumento that follows
        // a finished slip.
        if (job.Interrotta())
            return job.ChiudiStampa();
        job.FineDocumento();
    }
    return job.ChiudiStampa();
}

} // namespace StampaBollettini
